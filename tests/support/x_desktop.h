#pragma once
// A virtual X server (Xvfb) with a window manager (openbox) for tests that
// need the desktop's own activation and focus, and a user's hands on it:
// pointer moves, clicks and key presses go through the X server (XTest), so
// the program sees them exactly as it sees a person's.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct XRect {
    int x = 0, y = 0, w = 0, h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    bool Empty() const { return w <= 0 || h <= 0; }
};

class CXDesktop {
public:
    using WindowId = unsigned long;

    CXDesktop() = default;
    ~CXDesktop();
    CXDesktop(const CXDesktop&) = delete;
    CXDesktop& operator=(const CXDesktop&) = delete;

    // Starts the server and the window manager; false with the reason (a
    // missing program among them) in *why.
    bool Start(std::string* why);
    void Stop();
    // ":N", for the DISPLAY of the programs under test.
    const std::string& DisplayName() const { return m_display; }

    // The windows the window manager manages now (mapped, in its client
    // list) whose title contains text.
    std::vector<WindowId> Find(const std::string& text) const;
    // Waits at most ms for such a window (or for none of them); true on success.
    bool WaitFor(const std::string& text, int ms) const;
    bool WaitGone(const std::string& text, int ms) const;
    std::string Title(WindowId w) const;
    // The window manager's active window (0 when none).
    WindowId Active() const;
    // The window that has the X input focus (0 when none), as the
    // top-level window it belongs to when that is one of the managed ones.
    WindowId FocusedWindow() const;
    // A window's client area on the screen.
    XRect Geometry(WindowId w) const;
    // A window's outer edges on the screen: its client area and the frame
    // the window manager drew around it (_NET_FRAME_EXTENTS).
    XRect FrameGeometry(WindowId w) const;
    // The work area the window manager gives (_NET_WORKAREA, the whole
    // screen less panels).
    XRect WorkArea() const;
    // A panel along the screen's bottom edge that reserves height pixels
    // there (a dock window with a strut); waits at most ms for the work area
    // to shrink. 0 when the manager did not take it.
    WindowId AddPanel(int height, int ms);
    void RemovePanel(WindowId panel, int ms);

    // Mapped windows the manager does not manage (menus, combo lists).
    std::vector<XRect> Popups() const;
    bool WaitPopup(int ms, XRect* popup = nullptr) const;
    bool WaitNoPopup(int ms) const;

    // The desktop's focus put where a window manager may leave it: on the
    // frame it drew around w (w's parent).
    void FocusFrameOf(WindowId w) const;

    void MoveTo(int x, int y) const;
    void Click(int x, int y, int button = 1) const;
    void DoubleClick(int x, int y) const;
    // Presses and releases keys named by X keysym names joined by '+',
    // modifiers first: "alt+c", "Return", "Escape", "ctrl+Tab".
    void Keys(const std::string& combo) const;

    // A window of the test's own, of one colour (0xRRGGBB), over r for ms and
    // then gone: what lay below must paint itself again.
    void Cover(const XRect& r, uint32_t rgb, int ms) const;

    // The screen's pixels (0xRRGGBB) in r.
    std::vector<uint32_t> Grab(const XRect& r) const;
    // Writes the whole screen to path as a PPM picture (for a failing test's record).
    void SaveScreen(const std::string& path) const;

private:
    void Sync() const;

    std::string m_display;
    void* m_pDisplay = nullptr;  // Display*, kept out of this header
    pid_t m_server = -1;
    pid_t m_manager = -1;
};

}  // namespace testsupport
