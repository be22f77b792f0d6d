#pragma once
// Faults for tests of the all-or-nothing promises. Not for the program.

// The next tree operation (RegCopyTree, RegMoveTree, RegDeleteTree) fails with
// ERROR_REGISTRY_IO_FAILED after this many write steps; -1 disarms. Disarmed
// again when that operation ends, whether it reached the step or not.
void RegFailTreeAfterStepsForTest(int steps);

// After this many more value writes succeed, every value write fails as on a
// full disk (ERROR_DISK_FULL, noted by the store as such); -1 disarms.
void RegFailValueWritesAfterForTest(int writes);

// While set, every file replacement of the guarded writer (user_file_writer.h),
// the private-profile writes among them, fails after its temporary file was
// written in full and before it replaces the file.
void FileFailBeforeReplaceForTest(bool fail);

// The next file the guarded writer writes takes this many bytes; then its
// write fails with ENOSPC (a full disk), or with kill the process ends by
// SIGKILL right there (a crash in the middle of a write). -1 disarms; it
// disarms itself once it struck.
void FileWriteFaultForTest(long long afterBytes, bool kill = false);

// How many times the private-profile reads have read a file from disk so far
// (writes not counted).
unsigned IniFileReadsForTest();
