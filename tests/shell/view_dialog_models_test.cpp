// The view dialogs without a window: Select a View's delete and rename rules,
// Create a New Folder's checks, Specify a Device's entry forms.

#include "shell/views/view_dialog_models.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "access/env/error_report.h"
#include "access/env/network_info.h"
#include "shell/views/view_manager.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Every test here starts from a manager holding only its root node; host is built from that
// manager, so manager must be declared first to be constructed before host receives it.
class ViewDialogsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        manager.CreateRootNode();
    }
    // Adds a node under parent, or under the root when parent is null; folders get icon 2 and
    // every other type 16. SaveTypeAndIcons puts the node's key in the store, so Dump,
    // GetProfileInt and the rename and delete steps find it there.
    CViewNode* Node(const std::string& name, DWORD type, CViewNode* parent = nullptr) {
        CViewNode* node = manager.AddNode(
            std::make_unique<CViewNode>(name, type, type == VIEW_TYPE_FOLDER ? 2 : 16,
                                        parent ? parent : manager.GetRootNode()));
        node->SaveTypeAndIcons();
        return node;
    }
    CViewManager manager;
    CCoreViewsHost host{manager, NETINFO_UDP};
};

TEST_F(ViewDialogsTest, SelectViewDeleteRules) {
    CViewNode* folder = Node("Printers", VIEW_TYPE_FOLDER);
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP, folder);
    CViewNode* empty = Node("Empty", VIEW_TYPE_FOLDER);
    // While Lab is the only view, Select allows no delete at all. The null selection and the root
    // allow nothing. The folder holding Lab and Lab itself may only be renamed, and the empty
    // folder gets Lab's status.
    CSelectViewModel model(host);
    struct Row {
        const CViewNode* node;
        UINT status;
        BOOL del, rename;
    } onlyOne[] = {
        {nullptr, 5500, FALSE, FALSE}, {manager.GetRootNode(), 5501, FALSE, FALSE},
        {folder, 5514, FALSE, TRUE},   {lab, 5037, FALSE, TRUE},  // the last view
        {empty, 5037, FALSE, TRUE},  // the view count holds for every node

    };
    for (const Row& row : onlyOne) {
        SCOPED_TRACE(row.status);
        // Select reports a status number along with the delete and rename flags; the rows run in
        // order against the same model.
        const auto s = model.Select(row.node);
        EXPECT_EQ(row.status, s.status);
        EXPECT_EQ(row.del, s.canDelete);
        EXPECT_EQ(row.rename, s.canRename);
    }
    // A second view made current lifts the one-view rule for the other nodes, while the current
    // view gets its own status and Delete refuses it.
    CViewNode* other = Node("Other", VIEW_TYPE_IP);
    manager.SetCurrentView(other);
    EXPECT_EQ(5036u, model.Select(other).status);
    EXPECT_TRUE(model.Select(lab).canDelete);
    EXPECT_TRUE(model.Select(empty).canDelete);
    EXPECT_FALSE(model.Delete(other));
    EXPECT_EQ("Delete the view \"Lab\"?", model.DeletePrompt(lab));
    ASSERT_TRUE(model.Delete(lab));
    // A delete takes the node out of its folder and its key out of the store, leaving the folder
    // empty.
    EXPECT_EQ(0, folder->GetChildCount());
    EXPECT_EQ("<missing>", Dump("Views\\Printers\\Lab"));
    EXPECT_EQ(5037u, model.Select(folder).status);  // Other is the last view now
}

TEST_F(ViewDialogsTest, RenameChecks) {
    CViewNode* folder = Node("Printers", VIEW_TYPE_FOLDER);
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP, folder);
    // dev0 under Lab shows later that the value travels with the key when the rename moves it.
    Value("Printers\\Lab", "dev0", "10.0.0.1");
    CSelectViewModel model(host);
    EXPECT_EQ("Rename the group \"Printers\" to:", model.RenamePrompt(folder));
    struct Row {
        std::string name;
        UINT message;
        bool changed;
    } rows[] = {
        {"a\\b", 5509, false},
        {"Lab", 0, false},                     // its own name: nothing
        {"LAB", 0, true},                      // only the case: its key takes it
        {"Printers", 5505, false},             // a folder elsewhere
        {"PRINTERS", 5505, false},             // and so in another case: one name to the user
        {std::string(256, 'n'), 5521, false},  // more than a registry key's name holds
        {"Bench", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // changed starts true, so a false afterwards proves Rename cleared it; it is false both
        // for refusals and for the rename to the node's own name.
        bool changed = true;
        const ViewCheck check = model.Rename(lab, row.name, &changed);
        EXPECT_EQ(row.message, check.message);
        EXPECT_EQ(row.changed, changed);
        // Every refusal from Rename is of the Report kind, unlike the Box refusals of the
        // new-folder checks.
        if (!check.ok()) {
            EXPECT_EQ(ViewCheck::Report, check.how);
        }
    }
    // The rows act in order on the same node, so it is named LAB after the third row and Bench
    // after the last.
    EXPECT_EQ("Bench", lab->GetName());
    EXPECT_EQ("10.0.0.1", Read("Printers\\Bench", "dev0"));
    // A new case is the store's too.
    EXPECT_TRUE(model.Rename(lab, "BENCH", nullptr).ok());
    EXPECT_NE(std::string::npos, Dump("Views\\Printers").find("BENCH"));
    EXPECT_EQ(std::string::npos, Dump("Views\\Printers").find("Bench"));
    EXPECT_EQ("<missing>", Dump("Views\\Printers\\Lab"));
}

TEST_F(ViewDialogsTest, NewFolderChecks) {
    CViewNode* folder = Node("Printers", VIEW_TYPE_FOLDER);
    Node("Lab", VIEW_TYPE_IP, folder);
    Node("B\xC3\xBCros Z\xC3\xBCrich", VIEW_TYPE_FOLDER);
    CNewFolderModel model(host);
    // The icon choices are the even numbers from 0 to 14.
    EXPECT_EQ((std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}), CNewFolderModel::Icons());
    struct Row {
        std::string name;
        UINT message;
    } rows[] = {{"", 5507},
                {"x\\y", 5509},
                {"Lab", 5505},
                {"lAB", 5505},
                {"printers", 5505},
                {"B\xC3\x9CROS Z\xC3\x9CRICH", 5505},
                {std::string(303, 'f'), 5521}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The parent is null here, yet "Lab" is refused although it sits inside Printers, so a new
        // name clashes with a node in any folder, ignoring case. Every refusal is a Box with focus
        // 3770.
        const ViewCheck check = model.Create(row.name, 4, nullptr);
        EXPECT_EQ(row.message, check.message);
        EXPECT_EQ(ViewCheck::Box, check.how);
        EXPECT_EQ(3770, check.focus);
    }
    // None of the refused names made a node.
    EXPECT_EQ(nullptr, model.GetCreated());
    ASSERT_TRUE(model.Create(std::string(255, 'f'), 4, folder).ok());  // the longest a key holds
    EXPECT_EQ(2u, GetProfileInt(("Views\\Printers\\" + std::string(255, 'f')).c_str(), "Type", 0));
    ASSERT_TRUE(model.Create("Floor 2", 4, folder).ok());
    ASSERT_NE(nullptr, model.GetCreated());
    // The created folder hangs under the given parent and keeps the chosen icon, both in memory
    // and in its key, whose Type is 2.
    EXPECT_EQ(folder, model.GetCreated()->GetParent());
    EXPECT_EQ(4u, model.GetCreated()->GetIcons());
    EXPECT_EQ(static_cast<UINT>(2), GetProfileInt("Views\\Printers\\Floor 2", "Type", 0));
    EXPECT_EQ(4u, GetProfileInt("Views\\Printers\\Floor 2", "Icons", 0));
}

// Build turns a kind number and the typed text into a search entry. Kind 0 needs exactly four
// dotted parts, each at most 255. Kind 1 appends <DB> to such an address. Kind 2 takes three
// numbers and a last part of *. Kind 3 wraps a number from 1 to 255 as Multicast<n>. Kind 4 wraps
// a path as File<path> unless it holds '>'.
TEST(SpecifyDevice, EntryForms) {
    struct Row {
        int kind;
        std::string text;
        std::string entry;  // empty: refused with 5003
    } rows[] = {
        {0, "10.1.2.3", "10.1.2.3"},
        {0, "10.1.2", ""},
        {0, "10.1.2.256", ""},
        {0, "10.1.2.3.4", ""},
        {0, "", ""},
        {1, "10.1.2.255", "10.1.2.255<DB>"},
        {1, "10.1.2.x", ""},
        {2, "127.0.0.*", "127.0.0.*"},
        {2, "10.1.*.*", ""},
        {2, "10.1.2.3", ""},
        {3, "5", "Multicast<5>"},
        {3, "255", "Multicast<255>"},
        {3, "0", ""},
        {3, "256", ""},
        {3, "five", ""},
        {4, "/tmp/addr.txt", "File</tmp/addr.txt>"},
        {4, "/tmp/a>b.txt", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + row.text);
        // The sentinel shows that a refused entry leaves the output string untouched; each refusal
        // carries 5003 in the ERRCAT_APP category.
        std::string entry = "unchanged";
        const ViewCheck check = CSpecifyDeviceModel::Build(row.kind, row.text, &entry);
        if (row.entry.empty()) {
            EXPECT_EQ(5003u, check.message);
            EXPECT_EQ(ERRCAT_APP, check.category);
            EXPECT_EQ("unchanged", entry);
        } else {
            EXPECT_TRUE(check.ok());
            EXPECT_EQ(row.entry, entry);
        }
    }
    // A file entry naming a FIFO or a folder is refused with its name; a
    // missing file may be made later.
    const std::string fifo = testsupport::ScratchPath("entry-fifo.txt");
    const std::string folder = testsupport::ScratchPath("entry-folder.txt");
    // mkfifo fails when the path already exists, so a FIFO left by an earlier run is removed
    // first; create_directories succeeds on an existing folder.
    std::remove(fifo.c_str());
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::filesystem::create_directories(folder);
    EXPECT_EQ("The file " + fifo + " cannot be read (not a regular file).",
              CSpecifyDeviceModel::FileProblemText(4, fifo));
    EXPECT_EQ("The file " + folder + " cannot be read (not a regular file).",
              CSpecifyDeviceModel::FileProblemText(4, folder));
    EXPECT_EQ(
        "", CSpecifyDeviceModel::FileProblemText(4, testsupport::ScratchPath("entry-missing.txt")));
    // FileProblemText looks at the file only for kind 4; for kind 0 even a folder path gives no
    // text.
    EXPECT_EQ("", CSpecifyDeviceModel::FileProblemText(0, folder));
    // ChooseKind gives each kind's preset: kind 3 shows label 3757 with "5", kind 4 offers
    // browsing with a path ending in the 12 characters qkp_addr.txt, and kind 1 starts empty.
    EXPECT_EQ(3757, CSpecifyDeviceModel::ChooseKind(3).label);
    EXPECT_EQ("5", CSpecifyDeviceModel::ChooseKind(3).text);
    EXPECT_TRUE(CSpecifyDeviceModel::ChooseKind(4).browse);
    EXPECT_EQ("qkp_addr.txt", CSpecifyDeviceModel::ChooseKind(4).text.substr(
                                  CSpecifyDeviceModel::ChooseKind(4).text.size() - 12));
    EXPECT_EQ("", CSpecifyDeviceModel::ChooseKind(1).text);
}

}  // namespace
