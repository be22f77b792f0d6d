#pragma once
// CWaitCursor: the hourglass over every window of the program while the
// object lives (the framework's wait cursor). Nests; without a GUI
// application it only counts, so windowless code may use it too.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // TRUE while any wait cursor is shown.
    static bool IsShown();

private:
    bool m_bOverride = false;
};
