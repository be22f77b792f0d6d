// The alert utility command under a virtual X server: a window titled as the
// utility's NetWare version is found through the X server and raised above
// the window that covered it, and nothing is started. Without an X server
// (offscreen) the test skips.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

#include "platform/core/wait.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/string_table.h"
#include "shell/commands/config_command_factory.h"
#include "shell/commands/device_commands.h"

namespace {

// The top-level windows of the root, bottom first.
std::vector<xcb_window_t> Stacking(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> windows;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.assign(children, children + xcb_query_tree_children_length(tree));
    }
    free(tree);
    return windows;
}

size_t Place(const std::vector<xcb_window_t>& stack, xcb_window_t w) {
    return static_cast<size_t>(std::find(stack.begin(), stack.end(), w) - stack.begin());
}

TEST(AlertWindowTest, RunningUtilityIsRaisedAndNothingStarts) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        GTEST_SKIP() << "not on an X server (" << QGuiApplication::platformName().toStdString()
                     << ")";
    xcb_connection_t* c = x11->connection();

    QWidget utility;
    utility.setWindowTitle(QString::fromStdString(LoadString(5051).value_or("?")));
    utility.setGeometry(10, 10, 200, 100);
    utility.show();
    QWidget cover;
    cover.setWindowTitle("Cover");
    cover.setGeometry(10, 10, 200, 100);
    cover.show();
    PumpWait([] { return false; }, nullptr, 300);
    const auto target = static_cast<xcb_window_t>(utility.winId());
    const auto other = static_cast<xcb_window_t>(cover.winId());
    auto stack = Stacking(c);
    ASSERT_LT(Place(stack, target), Place(stack, other)) << "the utility starts covered";

    CScriptedUiHooks ui;
    ui.PassWindowFinder(true);
    CConfigCommandFactory factory(nullptr);
    CDeviceCommands::Host host;
    host.stopStep = [] {};
    CDeviceCommands commands(host, factory);
    commands.OnAlertUtility();
    PumpWait([] { return false; }, nullptr, 300);

    stack = Stacking(c);
    EXPECT_GT(Place(stack, target), Place(stack, other)) << "raised above the cover";
    EXPECT_TRUE(ui.Launches().empty());
    EXPECT_TRUE(ui.FileDialogs().empty());
    // The first title, then the NetWare one that matched.
    const auto queries = ui.WindowQueries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[1].first, LoadString(5051).value_or("?"));
    // A title nobody has is not found.
    EXPECT_FALSE(DefaultWindowFinderHook().RaiseWindow("No such window", {}));
}

}  // namespace
