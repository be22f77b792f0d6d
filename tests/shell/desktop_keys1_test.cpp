// A panel takes the bottom of the screen: the windows a user opens lie with
// their frames inside the work area the window manager gives, their buttons
// within reach.

#include "tests/shell/desktop_fixture.h"

namespace {

using namespace desktoptest;

class WorkAreaTest : public DesktopTest {
protected:
    void SetUp() override {
        if (s_desktop) {
            m_panel = s_desktop->AddPanel(kPanel, 5000);
            ASSERT_NE(m_panel, 0u) << "the window manager gave the panel no room: work area "
                                   << Text(s_desktop->WorkArea());
        }
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        if (s_desktop) s_desktop->RemovePanel(m_panel, 5000);
    }

    // The frame of w once the manager has drawn it and it stays put.
    static XRect SettledFrame(CXDesktop::WindowId w) {
        XRect last = s_desktop->FrameGeometry(w);
        for (int i = 0; i < 30; ++i) {
            Sleep(100);
            const XRect now = s_desktop->FrameGeometry(w);
            if (now.x == last.x && now.y == last.y && now.w == last.w && now.h == last.h && i > 3)
                return now;
            last = now;
        }
        return last;
    }
    static bool Inside(const XRect& area, const XRect& r) {
        return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w &&
               r.y + r.h <= area.y + area.h;
    }
    static std::string Text(const XRect& r) {
        return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) +
               "," + std::to_string(r.y);
    }

    static constexpr int kPanel = 328;  // a work area 440 high on the 768 of the screen
    CXDesktop::WindowId m_panel = 0;
};

TEST_F(WorkAreaTest, TheConfigurationSheetLiesInsideTheWorkAreaWithItsButtonsAtHand) {
    const XRect area = s_desktop->WorkArea();
    ASSERT_FALSE(area.Empty());
    ASSERT_TRUE(WaitFocused(m_main));
    s_desktop->Keys("alt+c");
    ASSERT_TRUE(s_desktop->WaitFor(kSheetTitle, 15000)) << "the sheet did not open";
    const CXDesktop::WindowId sheet = s_desktop->Find(kSheetTitle).front();
    ASSERT_TRUE(WaitFocused(sheet));
    const XRect frame = SettledFrame(sheet);
    EXPECT_TRUE(Inside(area, frame))
        << "the sheet's frame " << Text(frame) << " is not inside the work area " << Text(area);
    // The keys take the sheet's contents to its last button; then Cancel
    // shows at the lower right, above the panel, where a click reaches it.
    s_desktop->Keys("shift+Tab");
    s_desktop->Keys("shift+Tab");
    Sleep(300);
    const XRect client = s_desktop->Geometry(sheet);
    s_desktop->Click(client.x + client.w - 160, client.y + client.h - 20);
    EXPECT_TRUE(s_desktop->WaitGone(kSheetTitle, 10000)) << "Cancel was out of reach";
    if (!s_desktop->Find(kSheetTitle).empty()) s_desktop->Keys("Escape");
}

}  // namespace
