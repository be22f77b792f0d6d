/*
 * Runs a private X desktop for window tests: Start launches Xvfb on a display it picks itself,
 * then openbox on top of it, and keeps one Xlib connection in m_pDisplay. Stop tears all three
 * down again. Every query and action after Start goes through that connection; among the queries
 * only Find checks for a missing one, so Start must have succeeded first. Window lookups read the
 * EWMH properties the manager keeps on the root window, and the waits poll them every 20 ms up to
 * a deadline. Input is faked through XTest, with a server round trip after each event so it has
 * been handled before the next step.
 */
#include "tests/support/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/snmp/peer_process.h"

namespace testsupport {

namespace {

// Casts m_pDisplay, which holds the Xlib Display as an untyped pointer, back for each call.
Display* Dpy(void* p) {
    return static_cast<Display*>(p);
}

using Clock = std::chrono::steady_clock;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A window property of 32-bit items (windows, cardinals) as a list.
std::vector<unsigned long> Property32(Display* d, Window w, const char* name, Atom type) {
    std::vector<unsigned long> items;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 items. Xlib hands format-32 data back as one unsigned long per item, hence
    // the cast to unsigned long. A missing property, or one of another type or format, gives an
    // empty list.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// Windows come and go between a listing and a look at one of them: such a
// look fails quietly instead of ending the test.
int IgnoreXError(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on, where its default handler would end the process.
    return 0;
}

}  // namespace

// Stop closes the connection and ends both processes, so a desktop still running ends with the
// object.
CXDesktop::~CXDesktop() {
    Stop();
}

bool CXDesktop::Start(std::string* why) {
    // Both programs are looked up before anything starts; if either is missing, why is filled in
    // and nothing is started.
    const std::string server = snmptest::FindProgram("Xvfb");
    const std::string manager = snmptest::FindProgram("openbox");
    if (server.empty() || manager.empty()) {
        *why = std::string(server.empty() ? "Xvfb" : "openbox") +
               " is not installed (Debian packages xvfb and openbox)";
        return false;
    }
    // The server picks a free display and writes its number to the pipe;
    // another server starting beside it may take the same number first, so
    // a start that fails is tried again.
    std::string number;
    // The loop stops as soon as a full line has arrived, after at most three servers; each new
    // attempt first ends the server started by the one before.
    for (int attempt = 0; attempt < 3 && number.find('\n') == std::string::npos; ++attempt) {
        snmptest::EndProcess(m_server);
        number.clear();
        int fds[2];
        // O_CLOEXEC keeps the pipe out of other children; the write end is named in -displayfd and
        // also passed to StartProcess.
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            *why = "no pipe";
            return false;
        }
        m_server = snmptest::StartProcess({server, "-displayfd", std::to_string(fds[1]), "-screen",
                                           "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                          {}, -1, fds[1]);
        ::close(fds[1]);
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            // Polls in 200 ms steps, so the 20-second deadline is checked even while nothing
            // arrives.
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[16];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            // End of file: the server exited or closed the pipe without writing a full line, since
            // the parent's copy of the write end was already closed.
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        ::close(fds[0]);
    }
    if (number.find('\n') == std::string::npos) {
        *why = "Xvfb did not start";
        Stop();
        return false;
    }
    // The server writes the display number and a newline; for example, "99\n" gives ":99".
    m_display = ":" + number.substr(0, number.find('\n'));
    // Xlib's error handler is process-wide, so this one covers every display the program opens.
    XSetErrorHandler(IgnoreXError);
    m_pDisplay = XOpenDisplay(m_display.c_str());
    if (!m_pDisplay) {
        *why = "cannot open display " + m_display;
        Stop();
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // XTest is needed for the faked pointer and key events below.
    if (!XTestQueryExtension(Dpy(m_pDisplay), &event, &error, &major, &minor)) {
        *why = "the X server has no XTest";
        Stop();
        return false;
    }
    // CORVANE_WM_LOG names a file for openbox's own account of what it
    // managed and focused, for a failure here that the screen leaves open.
    std::vector<std::string> args{manager, "--sm-disable"};
    FILE* log = nullptr;
    if (const char* path = std::getenv("CORVANE_WM_LOG");
        path && *path && (log = std::fopen(path, "a"))) {
        args.emplace_back("--debug");
        args.emplace_back("--debug-focus");
    }
    // Without a log, -1 is passed; with one, the parent's FILE is closed right after the start.
    m_manager = snmptest::StartProcess(args, {"DISPLAY=" + m_display}, log ? fileno(log) : -1);
    if (log) std::fclose(log);
    // Up once it names its check window on the root.
    Display* d = Dpy(m_pDisplay);
    // Polls up to 200 times at 50 ms each, about ten seconds in all.
    for (int i = 0; i < 200; ++i) {
        if (!Property32(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
            return true;
        Sleep(50);
    }
    *why = "openbox did not start";
    Stop();
    return false;
}

// The connection closes before the processes end, and the manager ends before the server it runs
// on; a second call finds m_pDisplay already null.
void CXDesktop::Stop() {
    if (m_pDisplay) {
        XCloseDisplay(Dpy(m_pDisplay));
        m_pDisplay = nullptr;
    }
    snmptest::EndProcess(m_manager);
    snmptest::EndProcess(m_server);
}

// Makes a round trip: when it returns, the server has handled every request sent so far.
void CXDesktop::Sync() const {
    XSync(Dpy(m_pDisplay), False);
}

std::string CXDesktop::Title(WindowId w) const {
    Display* d = Dpy(m_pDisplay);
    std::string title;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for at most 1024 32-bit units, that is 4096 bytes, of the UTF-8 _NET_WM_NAME.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    // Windows without _NET_WM_NAME fall back to the older WM_NAME, read by XFetchName.
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) title = name;
        if (name) XFree(name);
    }
    return title;
}

std::vector<CXDesktop::WindowId> CXDesktop::Find(const std::string& text) const {
    std::vector<WindowId> found;
    if (!m_pDisplay) return found;
    Display* d = Dpy(m_pDisplay);
    // Only windows the manager lists as clients are searched, and of those only the viewable ones;
    // an empty text matches each of them.
    for (unsigned long w : Property32(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) continue;
        if (Title(w).find(text) != std::string::npos) found.push_back(w);
    }
    return found;
}

bool CXDesktop::WaitFor(const std::string& text, int ms) const {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Because this is a do-while loop, the first look happens even when ms is 0.
    do {
        if (!Find(text).empty()) return true;
        Sleep(20);
    } while (Clock::now() < end);
    return false;
}

// Succeeds once no viewable client's title contains text, polling every 20 ms like WaitFor.
bool CXDesktop::WaitGone(const std::string& text, int ms) const {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        if (Find(text).empty()) return true;
        Sleep(20);
    } while (Clock::now() < end);
    return false;
}

// Gives 0 when the manager has not set an active window.
CXDesktop::WindowId CXDesktop::Active() const {
    Display* d = Dpy(m_pDisplay);
    const auto active = Property32(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

CXDesktop::WindowId CXDesktop::FocusedWindow() const {
    Display* d = Dpy(m_pDisplay);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return 0;
    const auto clients = Property32(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
    // The focus may sit on a child of a client or on a frame. The walk climbs through parents
    // until it meets a listed client; at a top-level window, whose parent is the root, it stops
    // and returns the raw focus window.
    for (Window w = focus; w;) {
        for (unsigned long c : clients)
            if (c == w) return c;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == root) break;
        w = parent;
    }
    return focus;
}

XRect CXDesktop::Geometry(WindowId w) const {
    Display* d = Dpy(m_pDisplay);
    XRect r;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return r;
    Window child = 0;
    // The origin is translated to root coordinates, so x and y are on-screen even for a reparented
    // client; width and height are the inner size without the border.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

XRect CXDesktop::FrameGeometry(WindowId w) const {
    XRect r = Geometry(w);
    const auto extents =
        Property32(Dpy(m_pDisplay), w, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // left right top bottom
    // Grows the client rectangle by the manager's frame: a client at (100,50) sized 400x300 with
    // extents 1,1,20,1 gives (99,30) sized 402x321.
    if (extents.size() == 4) {
        r.x -= static_cast<int>(extents[0]);
        r.y -= static_cast<int>(extents[2]);
        r.w += static_cast<int>(extents[0] + extents[1]);
        r.h += static_cast<int>(extents[2] + extents[3]);
    }
    return r;
}

XRect CXDesktop::WorkArea() const {
    Display* d = Dpy(m_pDisplay);
    const auto area = Property32(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL);
    // Only the first four values are used: x, y, width and height of the first desktop. Fewer than
    // four gives an empty rectangle.
    if (area.size() < 4) return {};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

// Opens a full-width dock window along the bottom edge and waits until the manager shrinks the
// work area for it. Returns the window's id, or destroys the window and returns 0 when ms runs
// out.
CXDesktop::WindowId CXDesktop::AddPanel(int height, int ms) {
    Display* d = Dpy(m_pDisplay);
    const int screenW = DisplayWidth(d, DefaultScreen(d));
    const int screenH = DisplayHeight(d, DefaultScreen(d));
    const Window panel = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, screenH - height,
                                             static_cast<unsigned>(screenW),
                                             static_cast<unsigned>(height), 0, 0, 0x404040);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // Twelve strut values in EWMH order, where only bottom (height) and the bottom span from x 0
    // to screenW-1 are set; _NET_WM_STRUT below takes just the first four.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screenW - 1};
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    // Where it asks to be: along the bottom edge.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints.x = 0;
    hints.y = screenH - height;
    hints.min_width = hints.max_width = screenW;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(d, panel, &hints);
    XMapWindow(d, panel);
    Sync();
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    auto mapped = Clock::now();
    do {
        const XRect area = WorkArea();
        // Done once the work area ends above the panel: on a 768-high screen with height 30, an
        // area at y 0 with height 738 passes.
        if (!area.Empty() && area.y + area.h <= screenH - height) return panel;
        // A manager still starting may drop the request: it is made again.
        XWindowAttributes a{};
        // The map is repeated only when 500 ms have gone since the last one and the panel is still
        // not viewable, so the request is not sent on every poll.
        if (Clock::now() - mapped > std::chrono::milliseconds(500) &&
            XGetWindowAttributes(d, panel, &a) && a.map_state != IsViewable) {
            XMapWindow(d, panel);
            Sync();
            mapped = Clock::now();
        }
        Sleep(20);
    } while (Clock::now() < end);
    XDestroyWindow(d, panel);
    Sync();
    return 0;
}

void CXDesktop::RemovePanel(WindowId panel, int ms) {
    if (!panel) return;
    Display* d = Dpy(m_pDisplay);
    XDestroyWindow(d, panel);
    Sync();
    const int screenH = DisplayHeight(d, DefaultScreen(d));
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        const XRect area = WorkArea();
        // Waits until the work area reaches the bottom again; running out of time returns in the
        // same way, with nothing for the caller to tell apart.
        if (area.y + area.h >= screenH) return;
        Sleep(20);
    }
}

std::vector<XRect> CXDesktop::Popups() const {
    std::vector<XRect> popups;
    Display* d = Dpy(m_pDisplay);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Direct children of the root come back bottom to top in stacking order, so the last popup
    // found is the topmost.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return popups;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // A popup here is a viewable override-redirect window of at least 8 by 8. As a child of
        // the root, its x and y are already screen coordinates.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable ||
            !a.override_redirect || a.width < 8 || a.height < 8)
            continue;
        popups.push_back({a.x, a.y, a.width, a.height});
    }
    if (children) XFree(children);
    return popups;
}

bool CXDesktop::WaitPopup(int ms, XRect* popup) const {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        const auto found = Popups();
        if (!found.empty()) {
            // Takes the topmost popup, the last in stacking order.
            if (popup) *popup = found.back();
            return true;
        }
        Sleep(20);
    } while (Clock::now() < end);
    return false;
}

bool CXDesktop::WaitNoPopup(int ms) const {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        if (Popups().empty()) return true;
        Sleep(20);
    } while (Clock::now() < end);
    return false;
}

void CXDesktop::FocusFrameOf(WindowId w) const {
    Display* d = Dpy(m_pDisplay);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    // The parent of a managed client is normally the manager's frame. Focus goes there and reverts
    // to the pointer root if the frame becomes unviewable.
    XSetInputFocus(d, parent, RevertToPointerRoot, CurrentTime);
    Sync();
}

void CXDesktop::MoveTo(int x, int y) const {
    // Screen -1 means the current screen; the coordinates are absolute.
    XTestFakeMotionEvent(Dpy(m_pDisplay), -1, x, y, CurrentTime);
    Sync();
}

void CXDesktop::Click(int x, int y, int button) const {
    Display* d = Dpy(m_pDisplay);
    MoveTo(x, y);
    // The 30 ms pauses keep the move, press and release apart, so the client receives them as
    // separate events.
    Sleep(30);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
    Sleep(30);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void CXDesktop::DoubleClick(int x, int y) const {
    Display* d = Dpy(m_pDisplay);
    MoveTo(x, y);
    Sleep(30);
    // Two press and release pairs, each held 20 ms, with 40 ms after each release.
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        Sync();
        Sleep(20);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        Sync();
        Sleep(40);
    }
}

void CXDesktop::Keys(const std::string& combo) const {
    Display* d = Dpy(m_pDisplay);
    std::vector<KeyCode> codes;
    size_t start = 0;
    while (start <= combo.size()) {
        size_t plus = combo.find('+', start);
        // A '+' right after another names the plus key itself.
        if (plus == start) plus = combo.find('+', start + 1);
        // Names are split on '+': "ctrl+shift+a" gives Control_L, Shift_L and a. In "ctrl++" the
        // second '+' follows the first, so the last name is "+".
        std::string name = combo.substr(start, plus == std::string::npos ? plus : plus - start);
        if (name == "alt")
            name = "Alt_L";
        else if (name == "ctrl")
            name = "Control_L";
        else if (name == "shift")
            name = "Shift_L";
        const KeySym sym = XStringToKeysym(name.c_str());
        // A name with no keysym, or with no key on this keyboard, is dropped without notice.
        if (KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym)) codes.push_back(code);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // Keys go down in the order named and come up in reverse, so modifiers stay held around the
    // last key.
    for (KeyCode code : codes) {
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        Sync();
        Sleep(15);
    }
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
        Sync();
        Sleep(15);
    }
}

// Puts a plain window of colour rgb, given as 0xRRGGBB, over r, raised above the others, for ms
// milliseconds, then removes it; an empty r does nothing.
void CXDesktop::Cover(const XRect& r, uint32_t rgb, int ms) const {
    Display* d = Dpy(m_pDisplay);
    if (r.Empty()) return;
    XSetWindowAttributes a{};
    a.override_redirect = True;  // no frame, no focus: the window manager leaves it be
    a.background_pixel = rgb;    // the server's 24-bit TrueColor visual
    const Window w = XCreateWindow(d, DefaultRootWindow(d), r.x, r.y, static_cast<unsigned>(r.w),
                                   static_cast<unsigned>(r.h), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, w);
    Sync();
    // The calling thread is blocked for the whole time the window covers r.
    Sleep(ms);
    XDestroyWindow(d, w);
    Sync();
}

// Copies r from the root window row by row: pixel (x, y) lands at index y*w + x, masked to 24-bit
// 0xRRGGBB. An empty r or a failed XGetImage gives an empty vector.
std::vector<uint32_t> CXDesktop::Grab(const XRect& r) const {
    std::vector<uint32_t> pixels;
    Display* d = Dpy(m_pDisplay);
    if (r.Empty()) return pixels;
    XImage* image = XGetImage(d, DefaultRootWindow(d), r.x, r.y, static_cast<unsigned>(r.w),
                              static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

void CXDesktop::SaveScreen(const std::string& path) const {
    Display* d = Dpy(m_pDisplay);
    const XRect all{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    const std::vector<uint32_t> pixels = Grab(all);
    FILE* out = std::fopen(path.c_str(), "wb");
    // A path that cannot be opened writes nothing and reports nothing.
    if (!out) return;
    // Binary PPM: the P6 header with width, height and a maximum of 255, then three bytes per
    // pixel.
    std::fprintf(out, "P6\n%d %d\n255\n", all.w, all.h);
    for (uint32_t p : pixels) {
        // Red comes from bits 16..23, green from 8..15 and blue from 0..7; each cast drops the
        // higher bits.
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

}  // namespace testsupport
