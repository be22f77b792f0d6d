#pragma once
// Faults for tests of the all-or-nothing promises. Not for the program.

// The next tree operation (RegCopyTree, RegMoveTree, RegDeleteTree) fails with
// ERROR_REGISTRY_IO_FAILED after this many write steps; -1 disarms. Disarmed
// again when that operation ends, whether it reached the step or not.
void RegFailTreeAfterStepsForTest(int steps);

// After this many more value writes succeed, every value write fails as on a
// full disk (ERROR_DISK_FULL, noted by the store as such); -1 disarms.
void RegFailValueWritesAfterForTest(int writes);

// While set, every private-profile write fails after its temporary file was
// written in full and before it replaces the file.
void IniFailBeforeReplaceForTest(bool fail);

// How many times the private-profile reads have read a file from disk so far
// (writes not counted).
unsigned IniFileReadsForTest();
