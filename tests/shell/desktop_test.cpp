// The program as a user starts it, on a virtual desktop with a window
// manager, against simulated print servers: every way of giving a device
// command opens what it names at the first try, however the windows before
// it ended, because activation and focus here are the desktop's own.

#include "tests/shell/desktop_fixture.h"

namespace {

using namespace desktoptest;

// The ways a user opens the configuration sheet and closes it.
enum class Open { Menu, AltC, AltDEnter, DoubleClick };
enum class Close { Ok, Cancel, Esc };

const char* Name(Open how) {
    switch (how) {
        case Open::Menu:
            return "Device menu by mouse";
        case Open::AltC:
            return "Alt+C";
        case Open::AltDEnter:
            return "Alt+D Enter";
        default:
            return "double click";
    }
}
const char* Name(Close how) {
    switch (how) {
        case Close::Ok:
            return "OK";
        case Close::Cancel:
            return "Cancel";
        default:
            return "Esc";
    }
}

class SheetLoopTest : public DesktopTest {
protected:
    // Where the Device menu's title is in the menu bar.
    XRect DeviceMenuTitle() const {
        const XRect main = s_desktop->Geometry(m_main);
        return {main.x + 107, main.y + 1, 20, 16};
    }
    // Opens the Device menu by mouse; its popup, or an empty one.
    XRect OpenDeviceMenu() const {
        const XRect title = DeviceMenuTitle();
        s_desktop->Click(title.CentreX(), title.CentreY());
        XRect popup;
        return s_desktop->WaitPopup(5000, &popup) ? popup : XRect{};
    }
    // Item n (from 0, separators not counted) of the Device menu's popup.
    static XRect DeviceMenuItem(const XRect& popup, int n) {
        static const int kTops[] = {3, 25, 47, 69, 91, 115, 137, 159, 183, 205, 229};
        return {popup.x + 20, popup.y + kTops[n], 100, 20};
    }

    // Gives the command one way; true when the sheet showed.
    bool OpenSheet(Open how) {
        switch (how) {
            case Open::Menu: {
                const XRect popup = OpenDeviceMenu();
                if (popup.Empty()) return false;
                const XRect item = DeviceMenuItem(popup, 0);
                s_desktop->Click(item.CentreX(), item.CentreY());
                break;
            }
            case Open::AltC:
                s_desktop->Keys("alt+c");
                break;
            case Open::AltDEnter:
                s_desktop->Keys("alt+d");
                if (!s_desktop->WaitPopup(5000)) return false;
                s_desktop->Keys("Return");
                break;
            case Open::DoubleClick:
                s_desktop->DoubleClick(m_row.x + 40, m_row.CentreY());
                break;
        }
        return s_desktop->WaitFor(kSheetTitle, kOpenMs);
    }
    void CloseSheet(Close how) {
        const std::vector<CXDesktop::WindowId> sheets = s_desktop->Find(kSheetTitle);
        ASSERT_EQ(1u, sheets.size());
        ASSERT_TRUE(WaitFocused(sheets.front())) << "the sheet never took the desktop's focus";
        // The buttons sit at the sheet's lower right: OK, Cancel, Help.
        const XRect sheet = s_desktop->Geometry(sheets.front());
        switch (how) {
            case Close::Ok:
                s_desktop->Click(sheet.x + sheet.w - 240, sheet.y + sheet.h - 20);
                break;
            case Close::Cancel:
                s_desktop->Click(sheet.x + sheet.w - 146, sheet.y + sheet.h - 20);
                break;
            case Close::Esc:
                s_desktop->Keys("Escape");
                break;
        }
        ASSERT_TRUE(s_desktop->WaitGone(kSheetTitle, 10000))
            << "the sheet did not close by " << Name(how);
    }
    // After a failed try: what a user would do next, a click on the row and
    // the menu, until the sheet shows (bounded), so the loop goes on.
    void Recover() {
        for (int i = 0; i < 3 && s_desktop->Find(kSheetTitle).empty(); ++i) {
            s_desktop->Keys("Escape");
            s_desktop->Click(m_row.x + 40, m_row.CentreY());
            OpenSheet(Open::Menu);
        }
        ASSERT_FALSE(s_desktop->Find(kSheetTitle).empty()) << "the sheet does not open at all";
        CloseSheet(Close::Esc);
        WaitIdle();
    }

    // Opens and closes the sheet every way, reopening at once, after 0.2 s
    // and after 1 s; before each round, what comes first (if anything).
    // Returns the rounds whose first try opened nothing.
    std::vector<std::string> Rounds(int count, const std::function<void(int)>& before = {}) {
        std::vector<std::string> failed;
        static const int kDelays[] = {0, 200, 1000};
        for (int round = 0; round < count && !HasFatalFailure(); ++round) {
            if (before) before(round);
            const Open open = static_cast<Open>(round % 4);
            const Close close = static_cast<Close>(round / 4 % 3);
            const int delay = kDelays[round % 3];
            if (!OpenSheet(open)) {
                failed.push_back("round " + std::to_string(round) + ": " + Name(open));
                Recover();
                continue;
            }
            CloseSheet(close);
            WaitIdle();
            Sleep(delay);
        }
        return failed;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    // A dropped command never opens: a long wait only costs time when it fails.
    static constexpr int kOpenMs = 15000;
    static constexpr int kRounds = 50;
};

TEST_F(SheetLoopTest, EveryWayOpensTheSheetAtTheFirstTry) {
    const CCpuLoad load(LoadThreads(), 150);
    const std::vector<std::string> failed = Rounds(kRounds);
    std::printf("sheet loop: %zu of %d rounds opened nothing at the first try\n", failed.size(),
                kRounds);
    EXPECT_TRUE(failed.empty()) << Join(failed);
}

// The program's own message box is up and the desktop has it active.
bool WaitForBox(const CXDesktop& desktop, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (CXDesktop::WindowId w = desktop.Active(); w && desktop.Title(w) == kMainTitle)
            return true;
        Sleep(20);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

TEST_F(SheetLoopTest, AfterTheResetDialogsRestoreTheSheetOpensAtTheFirstTry) {
    const CCpuLoad load(LoadThreads(), 120);
    auto sets = [this] {
        size_t n = 0;
        for (const auto& r : m_farm->Mib(0)->Agent().Requests())
            n += r.m_message.m_pdu == sim::kSetRequest;
        return n;
    };
    constexpr int kRestores = 8;
    const std::vector<std::string> failed = Rounds(kRestores, [&](int round) {
        SCOPED_TRACE("restore before round " + std::to_string(round));
        const size_t before = sets();
        s_desktop->Keys("alt+r");
        ASSERT_TRUE(s_desktop->WaitFor(kResetTitle, kOpenMs)) << "no Reset Print Server dialog";
        // The first item's box ("Output Ports"), top left in its list.
        const XRect dialog = s_desktop->Geometry(s_desktop->Find(kResetTitle).front());
        s_desktop->Click(dialog.x + 129, dialog.y + 20);
        s_desktop->Keys("alt+s");
        ASSERT_TRUE(WaitForBox(*s_desktop, kOpenMs)) << "no question before the restore";
        s_desktop->Keys("Return");
        ASSERT_TRUE(s_desktop->WaitGone(kResetTitle, 10000)) << "the dialog stayed after Restore";
        WaitIdle();
        // The unit was told to restore its settings.
        EXPECT_GT(sets(), before);
    });
    std::printf("after Restore: %zu of %d rounds opened nothing at the first try\n", failed.size(),
                kRestores);
    EXPECT_TRUE(failed.empty()) << Join(failed);
}

TEST_F(SheetLoopTest, AfterAQuestionAnsweredNoTheSheetOpensAtTheFirstTry) {
    const CCpuLoad load(LoadThreads(), 120);
    constexpr int kQuestions = 8;
    const std::vector<std::string> failed = Rounds(kQuestions, [&](int round) {
        SCOPED_TRACE("question before round " + std::to_string(round));
        const XRect popup = OpenDeviceMenu();
        ASSERT_FALSE(popup.Empty()) << "no Device menu";
        const XRect item = DeviceMenuItem(popup, 3);  // Print Configuration Sheet
        s_desktop->Click(item.CentreX(), item.CentreY());
        ASSERT_TRUE(WaitForBox(*s_desktop, kOpenMs)) << "no question before printing";
        s_desktop->Keys("alt+n");
        WaitIdle();
    });
    std::printf("after No: %zu of %d rounds opened nothing at the first try\n", failed.size(),
                kQuestions);
    EXPECT_TRUE(failed.empty()) << Join(failed);
}

// A menu opened by mouse and left with Esc leaves the commands as they were:
// the next opening shows Configuration enabled and a click on it runs it.
TEST_F(SheetLoopTest, AMenuLeftWithEscLeavesItsCommandsEnabled) {
    for (int escapes : {1, 2}) {
        SCOPED_TRACE(std::to_string(escapes) + " Esc");
        ASSERT_FALSE(OpenDeviceMenu().Empty());
        for (int i = 0; i < escapes; ++i) s_desktop->Keys("Escape");
        ASSERT_TRUE(s_desktop->WaitNoPopup(5000));
        EXPECT_TRUE(OpenSheet(Open::Menu)) << "Configuration did not run";
        if (!s_desktop->Find(kSheetTitle).empty()) CloseSheet(Close::Esc);
        WaitIdle();
    }
}

// Multi-select mode with one row checked: the command says so and goes on
// with that device's own sheet or dialog.
TEST_F(SheetLoopTest, OneCheckedRowGoesOnWithTheSingleDeviceCommand) {
    struct Row {
        const char* command;
        std::function<void()> give;
        const char* opens;
    };
    const Row rows[] = {
        {"Multiple Configuration",
         [] {
             s_desktop->Keys("alt+d");
             ASSERT_TRUE(s_desktop->WaitPopup(5000));
             s_desktop->Keys("m");
         },
         kSheetTitle},
        {"Reset Selected Devices", [] { s_desktop->Keys("alt+r"); }, kResetTitle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        s_desktop->Keys("alt+v");
        ASSERT_TRUE(s_desktop->WaitPopup(5000));
        s_desktop->Keys("u");  // Multi-Select Mode
        ASSERT_TRUE(s_desktop->WaitNoPopup(5000));
        s_desktop->Keys("alt+v");
        ASSERT_TRUE(s_desktop->WaitPopup(5000));
        s_desktop->Keys("n");  // Select None
        ASSERT_TRUE(s_desktop->WaitNoPopup(5000));
        Sleep(200);
        s_desktop->Keys("space");  // checks the focused row
        Sleep(200);
        row.give();
        ASSERT_TRUE(WaitForBox(*s_desktop, kOpenMs)) << "no \"Only one item selected\" box";
        s_desktop->Keys("Return");
        EXPECT_TRUE(s_desktop->WaitFor(row.opens, kOpenMs)) << row.opens << " did not open";
        if (const auto opened = s_desktop->Find(row.opens); !opened.empty()) {
            ASSERT_TRUE(WaitFocused(opened.front()))
                << row.opens << " never took the desktop's focus";
            s_desktop->Keys("Escape");
            ASSERT_TRUE(s_desktop->WaitGone(row.opens, 10000));
        }
        WaitIdle();
    }
}

// The desktop leaves its focus on no application's window once the sheet
// has closed, on the frame it drew around the main window: the main window
// takes it back, and the keys reach it.
TEST_F(SheetLoopTest, TheMainWindowTakesTheFocusBackFromItsFrame) {
    ASSERT_TRUE(OpenSheet(Open::AltC));
    CloseSheet(Close::Esc);
    WaitIdle();
    for (int i = 0; i < 250 && s_desktop->FocusedWindow() != m_main; ++i) Sleep(20);
    ASSERT_EQ(s_desktop->FocusedWindow(), m_main);
    s_desktop->FocusFrameOf(m_main);
    for (int i = 0; i < 100 && s_desktop->FocusedWindow() != m_main; ++i) Sleep(20);
    EXPECT_EQ(s_desktop->FocusedWindow(), m_main) << "the focus stayed on the frame";
    EXPECT_TRUE(OpenSheet(Open::AltC)) << "the keys reached nobody";
    if (!s_desktop->Find(kSheetTitle).empty()) CloseSheet(Close::Esc);
    WaitIdle();
}

// Rows of units that have not replied, not at the top when sorted by
// address: nothing answers at host 9, the unit at host 4 answers with a cut
// reply; the two above have two printer ports each. Each command given on
// such a row by keys, with View by Printer off and on, reads the row's unit
// once more and says it cannot reach it; the other units hear nothing, and
// the row stays selected.
class SilentRowTest : public DesktopTest {
protected:
    SilentRowTest() {
        m_unitCount = 3;
        m_ports = 2;
        m_lastUnitFaults.replyLength = 60;
        m_entries = {LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(4),
                     LoopbackAddress(9)};
        m_sort = ">IP Address";
        m_sharedAddress.clear();
    }
    // What the units at other addresses than this one heard.
    size_t OthersHeard(const std::string& address) const {
        size_t n = 0;
        for (size_t i = 0; i < m_farm->Size(); ++i)
            if (LoopbackAddress(static_cast<int>(i) + 2) != address)
                n += m_farm->Unit(i).Requests().size() + m_farm->Mib(i)->Agent().Requests().size();
        return n;
    }
};

TEST_F(SilentRowTest, EachCommandOnTheRowSaysItCannotReachItsUnit) {
    // The first row shows selected at the start; rows are as high as it.
    const int top = m_row.CentreY();
    auto rowY = [&](int row) { return top + row * m_row.h; };
    // The row the selection is drawn on, by its nearest row: the band's
    // edges move a pixel or two with the list's focus mark.
    auto selectedRow = [&] {
        const XRect band = SelectedRow();
        return band.Empty() ? -1
                            : static_cast<int>(
                                  std::lround(static_cast<double>(band.CentreY() - top) / m_row.h));
    };
    for (bool byPrinter : {false, true}) {
        if (byPrinter) {
            s_desktop->Keys("alt+v");
            ASSERT_TRUE(s_desktop->WaitPopup(5000));
            s_desktop->Keys("p");
            // "... no printer columns ... add them?": No.
            ASSERT_TRUE(WaitActive(kMainTitle, 15000)) << "no question about the printer columns";
            s_desktop->Keys("alt+n");
            WaitIdle();
        }
        const struct {
            int host, row;
        } targets[] = {{9, byPrinter ? 5 : 3}, {4, byPrinter ? 4 : 2}};
        for (const auto& target : targets) {
            const std::string address = LoopbackAddress(target.host);
            SCOPED_TRACE(address + (byPrinter ? " by printer" : ""));
            s_desktop->Click(m_row.x + 40, rowY(target.row));
            for (int i = 0; i < 100 && selectedRow() != target.row; ++i) Sleep(20);
            ASSERT_EQ(selectedRow(), target.row) << "the click did not select the row";
            WaitIdle();
            const struct {
                const char* keys;
                const char* command;
                std::string box;  // the title of the box that answers
            } commands[] = {
                {"alt+c", "Configuration", kErrorTitle},         {"alt+s", "Status", kErrorTitle},
                {"alt+z", "Configuration Wizard", kErrorTitle},  {"alt+r", "Reset", kErrorTitle},
                {"p", "Print Configuration Sheet", kErrorTitle},  // in the Device menu
                {"alt+w", "What's Wrong", " - " + address},
            };
            for (const auto& c : commands) {
                SCOPED_TRACE(c.command);
                ClearLogs();
                if (c.keys[1] == '\0') {
                    s_desktop->Keys("alt+d");
                    ASSERT_TRUE(s_desktop->WaitPopup(5000));
                }
                s_desktop->Keys(c.keys);
                ASSERT_TRUE(WaitActive(c.box, 15000))
                    << "no box titled \"" << c.box << "\"; the active window is \""
                    << s_desktop->Title(s_desktop->Active()) << "\"";
                EXPECT_TRUE(s_desktop->Find(kSheetTitle).empty());
                EXPECT_TRUE(s_desktop->Find(kResetTitle).empty());
                s_desktop->Keys("Return");
                for (int i = 0; i < 250 && s_desktop->Title(s_desktop->Active()) == c.box; ++i)
                    Sleep(20);
                WaitIdle();
                EXPECT_EQ(OthersHeard(address), 0u) << "a unit of another row was asked";
                EXPECT_EQ(selectedRow(), target.row) << "the selection moved";
            }
        }
    }
    for (size_t i = 0; i < m_farm->Size(); ++i) EXPECT_EQ(m_farm->Mib(i)->ResetCount(), 0);
}

}  // namespace
