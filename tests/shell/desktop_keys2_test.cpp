// The program as a user starts it, on the virtual desktop: a keyboard user
// walks the view tree past the views it opens, and a printer that takes its
// time over a PJL answer leaves every window painting.

#include "sim/pjl/pjl_responder.h"
#include "tests/shell/desktop_fixture.h"

namespace {

using namespace desktoptest;

// The current view as the program stores it when one opens.
std::string CurrentView() {
    RegCloseStore();
    return AfxGetAppProfile().GetProfileString("General", "CurrentView", "");
}

bool WaitCurrentView(const std::string& name, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (CurrentView() != name && std::chrono::steady_clock::now() < end) Sleep(50);
    return CurrentView() == name;
}

// Three views of the same units beside each other under the root; the
// tree lists them Lab, Mid, Zed.
class TreeKeysTest : public DesktopTest {
protected:
    void SetUp() override {
        if (!s_desktop) GTEST_SKIP() << "no desktop for this test: " << s_why;
        StartUnits(m_unitCount);
        PrepareRegistry();
        CAppProfile& p = AfxGetAppProfile();
        for (const char* name : {"Views\\Mid", "Views\\Zed"}) {
            HKEY key = p.GetSectionKey(name);
            ASSERT_NE(nullptr, key);
            RegSetDword(key, "Type", 6);
            RegSetDword(key, "Icons", 16);
            RegCloseKey(key);
            p.WriteProfileString(name, "Columns", "System Name,IP Address,H/W Address");
            p.WriteProfileString(name, "dev0", m_entries[0].c_str());
        }
        RegCloseStore();
        StartProgram();
    }

    // The tree's selected item: the first band of highlight in the main
    // window's left pane (the list's rows lie right of it).
    XRect TreeSelection() const {
        const XRect area = s_desktop->Geometry(m_main);
        const XRect pane{area.x, area.y, std::min(area.w, m_row.x - area.x - 4), area.h};
        const std::vector<uint32_t> pixels = s_desktop->Grab(pane);
        XRect band;
        for (int y = 0; y < pane.h && !pixels.empty(); ++y) {
            int count = 0, left = -1;
            for (int x = 0; x < pane.w; ++x) {
                if (IsHighlight(pixels[static_cast<size_t>(y * pane.w + x)])) {
                    if (left < 0) left = x;
                    ++count;
                }
            }
            if (count >= 15) {
                if (band.Empty()) band = {pane.x + left, pane.y + y, count, 0};
                ++band.h;
            } else if (!band.Empty()) {
                break;
            }
        }
        return band;
    }
};

TEST_F(TreeKeysTest, ArrowsAndClicksOpenViewsAndTheKeysStayInTheTree) {
    ASSERT_TRUE(WaitFocused(m_main));
    WaitIdle();
    ASSERT_EQ("Lab", CurrentView());
    const XRect lab = TreeSelection();
    ASSERT_FALSE(lab.Empty()) << "the current view is not selected in the tree";
    // From the list into the tree, as a keyboard user goes there.
    s_desktop->Keys("shift+Tab");
    Sleep(300);
    // Each Down opens the view it lands on; the next Down walks on in the
    // tree, not in the list of the view just opened.
    s_desktop->Keys("Down");
    ASSERT_TRUE(WaitCurrentView("Mid", 10000)) << "Down did not open the next view";
    WaitIdle();
    s_desktop->Keys("Down");
    EXPECT_TRUE(WaitCurrentView("Zed", 10000))
        << "the second Down did not reach the tree: the keys went elsewhere";
    WaitIdle();

    // A click on a view opens it and leaves the keys in the tree too.
    s_desktop->Click(lab.x + 10, lab.CentreY());
    ASSERT_TRUE(WaitCurrentView("Lab", 10000)) << "the click did not open the view";
    WaitIdle();
    s_desktop->Keys("Down");
    EXPECT_TRUE(WaitCurrentView("Mid", 10000))
        << "after a click the Down did not reach the tree: the keys went elsewhere";
    WaitIdle();
}

// A printer that trickles its PJL answer an octet every half second holds
// the exchange for its whole time-out (7 s by default).
class PjlPaintTest : public DesktopTest {
protected:
    void TearDown() override {
        for (auto& pjl : m_pjl) pjl->Stop();
        DesktopTest::TearDown();
    }
    void StartPrinters() {
        for (size_t i = 0; i < m_farm->Size(); ++i) {
            auto pjl = std::make_unique<sim::SimPjlResponder>(
                sim::SimPjlResponder::ForDevice(*m_farm->Mib(i)));
            pjl->SetPieceGapMs(500);
            pjl->SetMode(sim::PjlMode::Trickle);
            std::string error;
            ASSERT_TRUE(pjl->Start(&error)) << error;
            m_pjl.push_back(std::move(pjl));
        }
    }
    bool WaitRequest(int ms) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& pjl : m_pjl)
                if (!pjl->Requests().empty()) return true;
            Sleep(20);
        }
        return false;
    }
    // The share of r's pixels in the cover's colour.
    static double CoverShare(const XRect& r) {
        const std::vector<uint32_t> pixels = s_desktop->Grab(r);
        if (pixels.empty()) return 1.0;
        const auto red = std::count(pixels.begin(), pixels.end(), kCover);
        return static_cast<double>(red) / static_cast<double>(pixels.size());
    }

    static constexpr uint32_t kCover = 0xFF0000;
    std::vector<std::unique_ptr<sim::SimPjlResponder>> m_pjl;
};

TEST_F(PjlPaintTest, EveryWindowPaintsWhileAPrinterTricklesItsAnswer) {
    StartPrinters();
    ASSERT_TRUE(WaitFocused(m_main));
    WaitIdle();
    s_desktop->Keys("alt+s");
    ASSERT_TRUE(s_desktop->WaitFor("Status - ", 20000)) << "the status sheet did not open";
    const CXDesktop::WindowId sheet = s_desktop->Find("Status - ").front();
    ASSERT_TRUE(WaitFocused(sheet));
    WaitIdle();
    // The PJL tab is the last of seven.
    for (int i = 0; i < 6; ++i) {
        s_desktop->Keys("ctrl+Tab");
        Sleep(150);
    }
    // Send, right of the Request list at the page's top (its letter is
    // the sheet's Save's too).
    const XRect at = s_desktop->Geometry(sheet);
    s_desktop->Click(at.x + at.w - 64, at.y + 90);
    ASSERT_TRUE(WaitRequest(5000)) << "no PJL request reached a printer";
    const auto sent = std::chrono::steady_clock::now();
    Sleep(800);

    // Both windows covered and uncovered well inside the exchange: each
    // must paint itself again at once, not when the printer is done.
    const XRect sheetArea = s_desktop->Geometry(sheet), mainArea = s_desktop->Geometry(m_main);
    const int left = std::min(sheetArea.x, mainArea.x), top = std::min(sheetArea.y, mainArea.y);
    const XRect both{left, top, std::max(sheetArea.x + sheetArea.w, mainArea.x + mainArea.w) - left,
                     std::max(sheetArea.y + sheetArea.h, mainArea.y + mainArea.h) - top};
    s_desktop->Cover(both, kCover, 300);
    Sleep(700);
    ASSERT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5))
        << "too slow to look inside the exchange";
    EXPECT_LT(CoverShare(sheetArea), 0.01) << "the status sheet did not paint during the exchange";
    EXPECT_LT(CoverShare(mainArea), 0.01) << "the main window did not paint during the exchange";

    // A key meanwhile starts nothing: Esc leaves the sheet up until the
    // exchange is over, and then closes it, as typed ahead.
    s_desktop->Keys("Escape");
    Sleep(500);
    ASSERT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(6));
    EXPECT_FALSE(s_desktop->Find("Status - ").empty()) << "Esc acted during the exchange";
    EXPECT_TRUE(s_desktop->WaitGone("Status - ", 12000));
}

}  // namespace
