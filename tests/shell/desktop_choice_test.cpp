// The unit a user chose in the device list, as the program is started and
// driven on a desktop: a refresh under an open menu, a unit that goes silent
// or comes back with another board, a click while the list refills and the
// icon and list styles never turn a command to another unit.

#include "tests/shell/desktop_fixture.h"

namespace {

using namespace desktoptest;

// Units at hosts 2, 3 and 4 in a view of their three addresses (and, where
// a test adds them, addresses nothing answers at), sorted by address and
// refreshed every 10 seconds; the units hear only what is sent to them.
class ChoiceTest : public DesktopTest {
protected:
    ChoiceTest() {
        m_unitCount = 3;
        m_entries = {LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(4)};
        m_sort = ">IP Address";
        m_sharedAddress.clear();
    }
    void SetUp() override {
        if (!s_desktop) GTEST_SKIP() << "no desktop for this test: " << s_why;
        StartUnits(m_unitCount);
        PrepareRegistry();
        CAppProfile& p = AfxGetAppProfile();
        p.WriteProfileInt("Views\\Lab", "Refresh", m_refreshSeconds);
        p.WriteProfileInt("Timeouts", "Broadcast", m_silentWaitMs);
        RegCloseStore();
        StartProgram();
        m_top = m_row.CentreY();
    }

    int RowY(int row) const { return m_top + row * m_row.h; }
    // The row the selection is drawn on, by its nearest row; -1 for none.
    int SelectedRowNumber() const {
        const XRect band = SelectedRow();
        return band.Empty() ? -1
                            : static_cast<int>(std::lround(
                                  static_cast<double>(band.CentreY() - m_top) / m_row.h));
    }
    bool WaitSelected(int row, int ms = 2000) const {
        for (int waited = 0; SelectedRowNumber() != row; waited += 20) {
            if (waited >= ms) return false;
            Sleep(20);
        }
        return true;
    }
    size_t Heard(size_t unit) const {
        return m_farm->Unit(unit).Requests().size() + m_farm->Mib(unit)->Agent().Requests().size();
    }
    size_t OthersHeard(size_t unit) const {
        size_t n = 0;
        for (size_t i = 0; i < m_farm->Size(); ++i)
            if (i != unit) n += Heard(i);
        return n;
    }
    // The automatic refresh has asked the first unit again (bounded).
    bool WaitRefreshStarted() {
        m_farm->Unit(0).ClearRequests();
        for (int i = 0; i < (m_refreshSeconds + 15) * 10; ++i) {
            if (!m_farm->Unit(0).Requests().empty()) return true;
            Sleep(100);
        }
        return false;
    }
    // The refresh's search is over: nothing asked for a while longer than
    // the silent addresses of a row take.
    void WaitSearchOver() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        size_t last = Traffic();
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            Sleep(20);
            if (const size_t now = Traffic(); now != last) {
                last = now;
                quietSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - quietSince >
                       std::chrono::milliseconds(m_silentRun * m_silentWaitMs + 800)) {
                return;
            }
        }
    }
    void Silence(size_t unit, bool silent) {
        sim::SimFaults faults = m_farm->Unit(unit).Faults();
        faults.silent = silent;
        m_farm->Unit(unit).SetFaults(faults);
        m_farm->Mib(unit)->Agent().SetSilent(silent);
    }
    // Whatever opened instead of what a test waited for, closed.
    void CloseStray() {
        for (const char* title : {kResetTitle, kSheetTitle})
            if (const auto open = s_desktop->Find(title); !open.empty()) {
                WaitFocused(open.front());
                s_desktop->Keys("Escape");
                s_desktop->WaitGone(title, 10000);
            }
        WaitIdle();
    }

    int m_silentWaitMs = 200;  // how long the program waits for a silent address
    int m_refreshSeconds = 10;
    int m_silentRun = 1;  // silent addresses one after the other in the view
    int m_top = 0;
};

// The unit of the 3rd row goes silent while a menu is open on its row; the
// automatic refresh lists it again without an answer; Reset from that menu
// says the unit cannot be reached, and no other unit hears a thing.
TEST_F(ChoiceTest, ASilencedUnitUnderAnOpenMenuIsTheOneTheCommandTries) {
    for (const bool context : {true, false}) {
        SCOPED_TRACE(context ? "context menu" : "Device menu");
        // Just after a refresh: the next is ten seconds away.
        ASSERT_TRUE(WaitRefreshStarted()) << "no automatic refresh";
        WaitSearchOver();
        s_desktop->Click(m_row.x + 40, RowY(2));
        ASSERT_TRUE(WaitSelected(2)) << "the click did not select the row";
        if (context)
            s_desktop->Click(m_row.x + 40, RowY(2), 3);
        else
            s_desktop->Keys("alt+d");
        ASSERT_TRUE(s_desktop->WaitPopup(5000)) << "no menu";
        Silence(2, true);
        ASSERT_TRUE(WaitRefreshStarted()) << "no automatic refresh under the menu";
        WaitSearchOver();
        ClearLogs();
        s_desktop->Keys("r");  // Reset, in either menu
        EXPECT_TRUE(WaitActive(kErrorTitle, 15000))
            << "no \"cannot communicate\" box; the active window is \""
            << s_desktop->Title(s_desktop->Active()) << "\"";
        EXPECT_TRUE(s_desktop->Find(kResetTitle).empty()) << "a Reset dialog opened";
        EXPECT_GT(Heard(2), 0u) << "the silent unit was not asked again";
        EXPECT_EQ(OthersHeard(2), 0u) << "a unit of another row was asked";
        if (WaitActive(kErrorTitle, 0)) s_desktop->Keys("Return");
        CloseStray();
        EXPECT_EQ(SelectedRowNumber(), 2) << "the selection moved";
        Silence(2, false);
    }
    for (size_t i = 0; i < m_farm->Size(); ++i) EXPECT_EQ(m_farm->Mib(i)->ResetCount(), 0);
}

// The unit of the 3rd row comes back with another board and another name:
// the refresh keeps its row selected.
TEST_F(ChoiceTest, AUnitBackWithAnotherMacAndNameKeepsItsRowSelected) {
    ASSERT_TRUE(WaitRefreshStarted()) << "no automatic refresh";
    WaitSearchOver();
    s_desktop->Click(m_row.x + 40, RowY(2));
    ASSERT_TRUE(WaitSelected(2)) << "the click did not select the row";
    m_farm->Unit(2).SetHw(sim::SimHwAddress(900));
    sim::SimProfile profile = m_farm->Unit(2).Profile();
    profile.systemName = "renamed";
    m_farm->Unit(2).SetProfile(profile);
    ASSERT_TRUE(WaitRefreshStarted()) << "no automatic refresh";
    WaitSearchOver();
    EXPECT_TRUE(WaitSelected(2)) << "the selection is on row " << SelectedRowNumber();
}

// Two addresses nothing answers at keep the refill going for seconds after
// the units' rows came; the row clicked meanwhile stays selected when the
// search ends, and Reset reads that unit alone.
class RefillClickTest : public ChoiceTest {
protected:
    RefillClickTest() {
        m_entries = {LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(9),
                     LoopbackAddress(10), LoopbackAddress(4)};
        m_silentWaitMs = 2500;
        m_silentRun = 2;
        // The next refresh comes well after the command.
        m_refreshSeconds = 20;
    }
};

TEST_F(RefillClickTest, ARowClickedDuringTheRefillIsTheOneTheCommandActsOn) {
    // Sorted by address the rows are .2 .3 .4 .9 .10; the refill lists
    // .2 and .3 first, then waits at .9 and .10.
    s_desktop->Click(m_row.x + 40, RowY(2));
    ASSERT_TRUE(WaitSelected(2)) << "the click did not select the row";
    ClearLogs();
    ASSERT_TRUE(WaitRefreshStarted()) << "no automatic refresh";
    for (int i = 0; i < 100 && m_farm->Unit(1).Requests().empty(); ++i) Sleep(50);
    ASSERT_FALSE(m_farm->Unit(1).Requests().empty()) << "the refill did not reach the 2nd unit";
    Sleep(500);
    s_desktop->Click(m_row.x + 40, RowY(1));
    ASSERT_TRUE(WaitSelected(1)) << "the click during the refill selected nothing";
    ASSERT_TRUE(m_farm->Unit(2).Requests().empty()) << "the refill ended before the click";
    WaitSearchOver();
    // The refill went on to the end (or ran again) after the click.
    EXPECT_FALSE(m_farm->Unit(2).Requests().empty()) << "the refill stopped at the click";
    EXPECT_EQ(SelectedRowNumber(), 1) << "the end of the refill moved the selection";
    ClearLogs();
    s_desktop->Keys("alt+r");
    ASSERT_TRUE(s_desktop->WaitFor(kResetTitle, 15000)) << "no Reset dialog";
    WaitIdle();
    EXPECT_GT(Heard(1), 0u);
    EXPECT_EQ(OthersHeard(1), 0u) << "the Reset dialog read another unit";
    CloseStray();
}

// In the icon and list styles an arrow key moves to the next unit, and
// Alt+C opens that unit's sheet. No refresh empties the list meanwhile.
class StyleTest : public ChoiceTest {
protected:
    StyleTest() { m_refreshSeconds = 0; }
};

TEST_F(StyleTest, InEveryListStyleAnArrowThenAltCOpensTheFocusedUnitsSheet) {
    struct Style {
        const char* name;
        const char* key;    // in the View menu
        const char* arrow;  // to the next unit (units sort by name)
    };
    const Style styles[] = {
        {"Large Icons", "g", "Right"}, {"Small Icons", "i", "Right"}, {"List", "l", "Down"}};
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        s_desktop->Keys("alt+v");
        ASSERT_TRUE(s_desktop->WaitPopup(5000));
        s_desktop->Keys(style.key);
        ASSERT_TRUE(s_desktop->WaitNoPopup(5000));
        WaitIdle();
        s_desktop->Keys("Home");
        s_desktop->Keys(style.arrow);
        Sleep(300);
        s_desktop->Keys("alt+c");
        EXPECT_TRUE(s_desktop->WaitFor(kSheetTitle, 15000)) << "Alt+C opened nothing";
        if (const auto sheets = s_desktop->Find(kSheetTitle); !sheets.empty()) {
            EXPECT_EQ(s_desktop->Title(sheets.front()),
                      std::string(kSheetTitle) + " - " + LoopbackAddress(3));
        }
        CloseStray();
    }
}

}  // namespace
