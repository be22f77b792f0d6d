#pragma once
// A stand-in for the desktop's handler (xdg-open) that answers late: it
// sleeps, then ends with a status, as xdg-open does when the desktop has
// nothing to open a page with. Installed through CORVANE_URL_OPENER.

#include <string>

namespace testsupport {

class CLateOpener {
public:
    // Fails (status 3) after delaySeconds; SetDelay changes it for the next start.
    explicit CLateOpener(double delaySeconds, int status = 3);
    ~CLateOpener();
    CLateOpener(const CLateOpener&) = delete;
    CLateOpener& operator=(const CLateOpener&) = delete;
    void SetDelay(double delaySeconds);
    // How many times it was started.
    int Starts() const;

private:
    std::string m_script, m_count;
};

}  // namespace testsupport
