#pragma once
// The test's own scratch folder (CORVANE_TEST_SCRATCH, set by CTest), emptied
// when the test program starts, so a rerun never sees an old registry.

#include <string>

namespace testsupport {

void PrepareScratch();
// A path inside the scratch folder.
std::string ScratchPath(const std::string& name);

// Whole-file reads and writes for fixtures; a missing file reads as "".
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& data);

}  // namespace testsupport
