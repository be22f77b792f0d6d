/*
 * Writes a shell script into the scratch folder and installs it as the URL opener while the object
 * lives. Each run of the script appends a line to a count file, sleeps for the delay read from the
 * environment at that moment, and exits with the given status.
 */
#include "tests/support/stand_in_opener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/scratch.h"

namespace testsupport {

CLateOpener::CLateOpener(double delaySeconds, int status)
    : m_script(ScratchPath("late-opener.sh")), m_count(ScratchPath("late-opener.count")) {
    std::ofstream(m_script) << "#!/bin/sh\necho started >> \"" << m_count
                            << "\"\nsleep \"$CORVANE_TEST_OPENER_DELAY\"\nexit " << status << "\n";
    chmod(m_script.c_str(), 0700);
    std::remove(m_count.c_str());
    setenv("CORVANE_URL_OPENER", m_script.c_str(), 1);
    SetDelay(delaySeconds);
}

CLateOpener::~CLateOpener() {
    unsetenv("CORVANE_URL_OPENER");
    unsetenv("CORVANE_TEST_OPENER_DELAY");
}

void CLateOpener::SetDelay(double delaySeconds) {
    setenv("CORVANE_TEST_OPENER_DELAY", std::to_string(delaySeconds).c_str(), 1);
}

int CLateOpener::Starts() const {
    std::ifstream in(m_count);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace testsupport
