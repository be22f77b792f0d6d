// The program started on a settings store it cannot use as it is: the user is
// told in a box what is wrong with which file and what happens now, and their
// views are there whenever the file can still be read.

#include <sys/stat.h>

#include <QTest>
#include <functional>
#include <memory>

#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/property_sheet.h"
#include "res/command_ids.h"
#include "res/string_ids_shell.h"
#include "shell/dialogs/options_prop_sheet.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/store_report_box.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/view_node.h"
#include "tests/platform/registry/store_faults.h"
#include "tests/shell/app_fixture.h"
#include "tests/support/scratch.h"

namespace {

constexpr UINT kFirstRunWizard = 3700;

class StoreProblemsTest : public AppTest {
protected:
    void TearDown() override {
        AppTest::TearDown();
        ::setenv("CORVANE_REGISTRY", m_path.c_str(), 1);
        RegCloseStore();
    }
    // A store at path holding one view, as a user's after some runs.
    void SeedStoreAt(const std::string& path) {
        ::setenv("CORVANE_REGISTRY", path.c_str(), 1);
        RegCloseStore();
        WriteProfileInt("General", "RunIndex", 5);
        WriteProfileInt("Access\\IP", "DiscoveryPort", testsupport::LoopbackPortBase());
        IpView("Lab", {});
        WriteProfileString("General", "CurrentView", "Lab");
        RegCloseStore();
    }
    std::vector<std::string> ViewNames() {
        std::vector<std::string> names;
        for (CViewNode* view : app->GetViewManager().GetViews()) names.push_back(view->GetName());
        return names;
    }
    void Stop() {
        app->ExitInstance();
        app.reset();
        ui->Verify();
    }
};

TEST(StoreReportText, ChangesAreNamedOnceBelowTheApplicationsKeyAndFitTheBox) {
    SetRegistryKey("Morv Group, Inc.");
    const std::string root = "HKEY_CURRENT_USER\\Software\\Morv Group, Inc.\\Corvane\\";
    std::string many;
    for (int i = 0; i < 20; ++i) many += root + "Views\\V" + std::to_string(i) + "\\dev0\n";
    const struct {
        std::string changes;
        std::string shown;
    } rows[] = {
        {root + "Timeouts\\GetTimeout\n" + root + "Timeouts\\GetTimeout\n", "Timeouts\\GetTimeout"},
        {root + "Views\\FX", "Views\\FX"},
        {"HKEY_CURRENT_USER\\Software\\Other\\X\n", "HKEY_CURRENT_USER\\Software\\Other\\X"},
        {many,
         "Views\\V0\\dev0\nViews\\V1\\dev0\nViews\\V2\\dev0\nViews\\V3\\dev0\n"
         "Views\\V4\\dev0\nViews\\V5\\dev0\nViews\\V6\\dev0\nViews\\V7\\dev0\n"
         "Views\\V8\\dev0\nViews\\V9\\dev0\nViews\\V10\\dev0\nViews\\V11\\dev0\n"
         "... and 8 more"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.changes);
        EXPECT_EQ(row.shown, StoreChangesText(row.changes));
    }
}

TEST_F(StoreProblemsTest, DamagedStoreIsKeptAsideAndTheUserIsTold) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"junk",
         [](const std::string& path) { testsupport::WriteBytes(path, std::string(9000, '\x5a')); }},
        {"cut short",
         [](const std::string& path) {
             struct stat st;
             ASSERT_EQ(0, ::stat(path.c_str(), &st));
             ASSERT_EQ(0, ::truncate(path.c_str(), st.st_size / 2));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testsupport::ScratchPath("damaged" + std::to_string(++n));
        ::mkdir(dir.c_str(), 0700);
        const std::string path = dir + "/registry.db";
        SeedStoreAt(path);
        // Enough in it that cutting it short loses pages.
        ::setenv("CORVANE_REGISTRY", path.c_str(), 1);
        for (int i = 0; i < 40; ++i)
            Value("Lab", ("dev" + std::to_string(i)).c_str(), std::string(2000, 'a'));
        RegCloseStore();
        c.damage(path);
        const std::string damaged = testsupport::ReadBytes(path);

        const std::size_t seen = ui->Boxes().size();
        ui->ExpectBox(IDS_STORE_DAMAGED, IDOK);
        // The store is new, so the first-run wizard comes; the test leaves it.
        ui->ExpectDialog(kFirstRunWizard, IDCANCEL);
        ui->ExpectBox(IDS_VIEW_REQUIRED, IDNO);
        EXPECT_FALSE(Start());
        const std::vector<MessageBoxRequest> boxes = ui->Boxes();
        Stop();

        ASSERT_EQ(seen + 2, boxes.size());
        const std::string& text = boxes[seen].text;
        EXPECT_NE(std::string::npos, text.find(path + " is damaged")) << text;
        const std::string::size_type kept = text.find(path + ".damaged-");
        ASSERT_NE(std::string::npos, kept) << text;
        const std::string aside = text.substr(kept, text.find(',', kept) - kept);
        EXPECT_TRUE(damaged == testsupport::ReadBytes(aside)) << aside << " not kept as it was";
        EXPECT_NE(std::string::npos, text.find("new, empty settings")) << text;
        EXPECT_EQ("SQLite format 3", testsupport::ReadBytes(path).substr(0, 15));
    }
}

TEST_F(StoreProblemsTest, StoreThatCannotBeWrittenStillShowsTheViewsAndSaysSo) {
    struct Case {
        const char* what;
        UINT box;
        const char* says;
    } cases[] = {
        {"read-only file system", IDS_STORE_READ_ONLY, "cannot be written"},
        {"full disk", IDS_STORE_DISK_FULL, "no room on the disk"},
        {"locked by another process", IDS_STORE_LOCKED, "in use by another program"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testsupport::ScratchPath("unwritable" + std::to_string(++n));
        storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
        if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
        const std::string path = dir + "/registry.db";
        SeedStoreAt(path);
        const std::string before = testsupport::ReadBytes(path);

        std::unique_ptr<storefaults::LockHolder> holder;
        if (c.box == IDS_STORE_READ_ONLY) {
            ASSERT_TRUE(tmpfs.SetReadOnly(true));
        }
        if (c.box == IDS_STORE_DISK_FULL) {
            ASSERT_TRUE(tmpfs.Fill());
        }
        if (c.box == IDS_STORE_LOCKED) {
            holder = std::make_unique<storefaults::LockHolder>(path);
            ASSERT_TRUE(holder->Held());
        }
        const std::size_t seen = ui->Boxes().size();
        ui->ExpectBox(c.box, IDOK);
        ASSERT_TRUE(Start());
        EXPECT_EQ(std::vector<std::string>{"Lab"}, ViewNames());
        const std::vector<MessageBoxRequest> boxes = ui->Boxes();
        Stop();
        RegCloseStore();
        holder.reset();
        tmpfs.SetReadOnly(false);
        tmpfs.Unfill();

        ASSERT_EQ(seen + 1, boxes.size());
        const std::string& text = boxes[seen].text;
        EXPECT_NE(std::string::npos, text.find(path)) << text;
        EXPECT_NE(std::string::npos, text.find(c.says)) << text;
        EXPECT_NE(std::string::npos, text.find("changes made now will not be saved")) << text;
        EXPECT_TRUE(before == testsupport::ReadBytes(path)) << "the file was changed";
    }
}

TEST_F(StoreProblemsTest, WriteThatFailsWhileRunningIsToldOnce) {
    const std::string dir = testsupport::ScratchPath("fills-up");
    storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
    if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
    const std::string path = dir + "/registry.db";
    SeedStoreAt(path);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(tmpfs.Fill());

    ui->ExpectBox(IDS_STORE_WRITE_FAILED, IDOK);
    const std::string big(64 * 1024, 'x');
    EXPECT_FALSE(WriteProfileString("General", "Big", big.c_str()));
    EXPECT_FALSE(WriteProfileString("General", "Big", big.c_str()));  // no second box
    ui->Verify();
    const std::vector<MessageBoxRequest> boxes = ui->Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].text.find(path)) << boxes[0].text;
    EXPECT_NE(std::string::npos, boxes[0].text.find("could not be saved")) << boxes[0].text;
    tmpfs.Unfill();
    Stop();
    RegCloseStore();
}

namespace {

// Opens Options on the page given, runs the script on it, and presses OK.
void OnOptionsPage(CScriptedUiHooks& ui, int page, std::function<void(CDialog&)> script) {
    ui.ExpectDialog(6079, [page, script](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(sheet.SetActivePage(page));
        script(*sheet.GetActivePage());
        d.GetButton(IDOK)->Click();
    });
}

}  // namespace

// The disk fills while Corvane runs: every OK whose writes the store cannot
// take is told in a box of its own naming what was not saved, and the page
// opened again shows what the store holds, which the next start will have.
TEST_F(StoreProblemsTest, EveryOkTheFullDiskRefusesIsToldAndNotShownAsMade) {
    const std::string dir = testsupport::ScratchPath("full-at-ok");
    storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
    if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
    const std::string path = dir + "/registry.db";
    SeedStoreAt(path);
    ASSERT_TRUE(Start());
    const int get = g_nGetTimeout, set = g_nSetTimeout;
    ASSERT_TRUE(storefaults::EmptyJournal(path));
    ASSERT_TRUE(tmpfs.Fill());

    const struct {
        int control;
        const char* typed;
        const char* value;
    } rounds[] = {{1045, "750", "Timeouts\\GetTimeout"}, {1046, "555", "Timeouts\\SetTimeout"}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.value);
        OnOptionsPage(
            *ui, 1, [&r](CDialog& page) { uiinput::Retype(*page.GetDlgItem(r.control), r.typed); });
        ui->ExpectBox(IDS_STORE_CHANGE_NOT_SAVED, IDOK);
        app->OnCommand(ID_OPTIONS);
        ui->Verify();
        ASSERT_FALSE(ui->Boxes().empty());
        EXPECT_NE(std::string::npos, ui->Boxes().back().text.find(r.value))
            << ui->Boxes().back().text;
    }
    // A choice the list takes at once goes back too.
    const UINT doubleClick = Frame().GetListView()->GetDoubleClickCommand();
    OnOptionsPage(*ui, 3,
                  [](CDialog& page) { uiinput::ChooseComboItem(*page.GetComboBox(1069), 1); });
    ui->ExpectBox(IDS_STORE_CHANGE_NOT_SAVED, IDOK);
    app->OnCommand(ID_OPTIONS);
    ui->Verify();
    EXPECT_EQ(doubleClick, Frame().GetListView()->GetDoubleClickCommand());
    EXPECT_EQ(3u, ui->Boxes().size());
    EXPECT_EQ(get, g_nGetTimeout);
    EXPECT_EQ(set, g_nSetTimeout);
    ui->ExpectDialog(6079, [&](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(std::to_string(get), sheet.GetActivePage()->GetDlgItemText(1045));
        EXPECT_EQ(std::to_string(set), sheet.GetActivePage()->GetDlgItemText(1046));
        d.GetButton(IDCANCEL)->Click();
    });
    app->OnCommand(ID_OPTIONS);
    tmpfs.Unfill();
    Stop();
    RegCloseStore();
    EXPECT_EQ("<none>", storefaults::FileValue(path, "SetTimeout"));
}

// The store's file removed from another shell while Corvane runs: the next
// OK still reaches a file at the path, with every earlier setting, so the
// next start neither asks to import again nor lacks the change.
TEST_F(StoreProblemsTest, AnOkAfterTheFileWasRemovedIsThereAtTheNextStart) {
    const std::string dir = testsupport::ScratchPath("removed-while-running");
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/registry.db";
    SeedStoreAt(path);
    ASSERT_TRUE(Start());
    for (const char* end : {"", "-wal", "-shm"}) ::unlink((path + end).c_str());
    OnOptionsPage(*ui, 1, [](CDialog& page) { uiinput::Retype(*page.GetDlgItem(1045), "790"); });
    app->OnCommand(ID_OPTIONS);
    ui->Verify();
    EXPECT_TRUE(ui->Boxes().empty());
    Stop();
    RegCloseStore();
    const DWORD get = 790;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&get), sizeof get),
              storefaults::FileValue(path, "GetTimeout"));
    // What the first start wrote, and the view: no import question next time.
    EXPECT_NE("<none>", storefaults::FileValue(path, "RunIndex"));
    EXPECT_NE("<none>", storefaults::FileValue(path, "Type"));
}

// Under another program's lock a Status Icons change that needs a key made
// is refused and told; the levels stay as they were. The page only looked
// at under the lock changes nothing, so it is not told.
TEST_F(StoreProblemsTest, IconLevelRefusedUnderTheLockIsNotShownAsMade) {
    const std::string dir = testsupport::ScratchPath("icons-held");
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/registry.db";
    SeedStoreAt(path);
    ASSERT_TRUE(Start());
    const DWORD warning = g_dwWarningMask, error = g_dwErrorMask;
    ASSERT_EQ(0x1u, warning & 0x1);  // Off-line starts at Warning
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());

    OnOptionsPage(*ui, 2, [](CDialog&) {});
    app->OnCommand(ID_OPTIONS);
    ui->Verify();
    EXPECT_TRUE(ui->Boxes().empty());

    OnOptionsPage(*ui, 2, [](CDialog& page) {
        auto& icons = static_cast<CIconsPage&>(page);
        uiinput::ClickItem(*icons.GetList(), 0);
        uiinput::ClickButton(*icons.GetButton(1105));
        EXPECT_EQ("Error", icons.GetList()->GetItemText(0, 1));
    });
    ui->ExpectBox(IDS_STORE_CHANGE_REFUSED, IDOK);
    app->OnCommand(ID_OPTIONS);
    ui->Verify();
    EXPECT_EQ(warning, g_dwWarningMask);
    EXPECT_EQ(error, g_dwErrorMask);
    ui->ExpectDialog(6079, [&](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(sheet.SetActivePage(2));
        auto& icons = static_cast<CIconsPage&>(*sheet.GetActivePage());
        EXPECT_EQ("Warning", icons.GetList()->GetItemText(0, 1));
        d.GetButton(IDCANCEL)->Click();
    });
    app->OnCommand(ID_OPTIONS);
    holder.Release();
    Stop();
}

// Another program takes the store's lock while Corvane runs: one box says the
// changes are kept, the program reads them back at once, and its retry
// writes them to the file soon after the lock goes.
TEST_F(StoreProblemsTest, ChangesMadeWhileTheStoreIsHeldAreWrittenWhenItIsReleased) {
    const std::string dir = testsupport::ScratchPath("held-while-running");
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/registry.db";
    SeedStoreAt(path);
    ASSERT_TRUE(Start());
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    ui->ExpectBox(IDS_STORE_WRITES_DEFERRED, IDOK);
    EXPECT_TRUE(WriteProfileInt("General", "Kept", 5));
    EXPECT_TRUE(WriteProfileString("General", "Later", "typed"));  // no second box
    ui->Verify();
    ASSERT_EQ(1u, ui->Boxes().size());
    EXPECT_NE(std::string::npos, ui->Boxes()[0].text.find(path)) << ui->Boxes()[0].text;
    EXPECT_EQ(5u, GetProfileInt("General", "Kept", 0));
    EXPECT_EQ("typed", GetProfileString("General", "Later", ""));
    EXPECT_EQ("<none>", storefaults::FileValue(path, "Later"));
    holder.Release();
    EXPECT_EQ(WaitOutcome::Arrived,
              PumpWait([&] { return storefaults::FileValue(path, "Later") != "<none>"; }, nullptr,
                       10000));
    EXPECT_EQ(std::string("typed", 6), storefaults::FileValue(path, "Later"));
    Stop();
}

}  // namespace
