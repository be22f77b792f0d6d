// The default window finder: asks the X server that Qt runs on (xcb) for
// the top-level windows and raises the one with the title or class asked.
// Under a window manager the windows are its _NET_CLIENT_LIST and the raise
// is a _NET_ACTIVE_WINDOW request; without one they are the root's children
// and the window is restacked on top directly. With another Qt platform
// (Wayland, offscreen) nothing is found.

#include <QGuiApplication>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/windows/hooks.h"

#ifdef CORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#ifdef CORVANE_HAVE_XCB

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The property's bytes; empty when the window has none.
std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) return {};
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, w, property, type, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string value;
    if (reply && reply->type != XCB_ATOM_NONE) {
        const int length = xcb_get_property_value_length(reply);
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(length));
    }
    free(reply);
    return value;
}

std::vector<xcb_window_t> TopLevelWindows(xcb_connection_t* c, xcb_window_t root, bool& managed) {
    std::vector<xcb_window_t> windows;
    const std::string list = Property(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    managed = !list.empty();
    if (managed) {
        windows.resize(list.size() / sizeof(xcb_window_t));
        std::memcpy(windows.data(), list.data(), windows.size() * sizeof(xcb_window_t));
        return windows;
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.assign(children, children + xcb_query_tree_children_length(tree));
    }
    free(tree);
    return windows;
}

bool Matches(xcb_connection_t* c, xcb_window_t w, const std::string& title,
             const std::string& windowClass) {
    if (!title.empty()) {
        std::string name = Property(c, w, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
        if (name.empty()) name = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        return name == title;
    }
    // WM_CLASS holds the instance and the class, each ended by a NUL.
    const std::string classes = Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    for (size_t start = 0; start < classes.size();) {
        const size_t end = classes.find('\0', start);
        const std::string part =
            classes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == windowClass) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

void Raise(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, bool managed) {
    xcb_map_window(c, w);
    if (managed) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = Atom(c, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1;  // from an application
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    xcb_flush(c);
}

#endif

class CX11WindowFinderHook : public CWindowFinderHook {
public:
    bool RaiseWindow(const std::string& title, const std::string& windowClass) override {
        if (title.empty() && windowClass.empty()) return false;
#ifdef CORVANE_HAVE_XCB
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen) return false;
        bool managed = false;
        for (xcb_window_t w : TopLevelWindows(c, screen->root, managed))
            if (Matches(c, w, title, windowClass)) {
                Raise(c, screen->root, w, managed);
                return true;
            }
#endif
        return false;
    }
};

}  // namespace

CWindowFinderHook& DefaultWindowFinderHook() {
    static CX11WindowFinderHook hook;
    return hook;
}
