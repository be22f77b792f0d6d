// Directory and bindery trees of CNetWareConfig, filled into an item tree
// from the stand-in client's seeded world.

#include <gtest/gtest.h>

#include <algorithm>

#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "tests/netware/netware_world.h"
#include "tests/netware/nw_wizard_world.h"

namespace {

class NdsTreesTest : public WizardWorldTest {
protected:
    // What the page does when the user expands a container.
    int Expand(Item item) {
        // Old children, including the placeholder child that gives a container its button, are
        // deleted first, so an expansion never stacks new children on old ones. The return value
        // is PopulateNdsItem's: 1 on success and 0 after an error box in these tests.
        tree.DeleteChildren(item);
        return config.PopulateNdsItem(tree, item, 0x2, tree.GetText(item));
    }
    // Each child becomes "text@DATA" with the item data as eight uppercase hex digits, plus "+"
    // when the child has a child of its own. For example, SALES with its placeholder gives
    // "SALES@07000000+".
    std::vector<std::string> ChildLines(Item item) const {
        std::vector<std::string> out;
        for (Item c : tree.Children(item)) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(tree.GetData(c)));
            out.push_back(tree.GetText(c) + "@" + hex + (tree.GetChild(c) ? "+" : ""));
        }
        return out;
    }
    // Calls of one ordinal that succeeded.
    size_t Count(const std::string& ordinal) const {
        const auto log = CallLog();
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind(ordinal + "\t", 0) == 0 && line.size() > 2 &&
                   line.compare(line.size() - 2, 2, "\t0") == 0;
        });
    }
};

TEST_F(NdsTreesTest, NoTreeGivesAnEmptyControl) {
    // This world replaces the shared one and holds only FS1's attachment, so the tree scan finds
    // no tree.
    SetUpWorld();  // a world of its own
    World().server("FS1").attach("FS1", "SUPERVISOR");
    Open();
    EXPECT_EQ(config.GetTreeCount(), 0);
    // A stale root shows that FillNdsTrees clears the control, and still returns 1, even when
    // there is no tree to add.
    tree.Insert(nullptr, "stale", 0, 0);
    EXPECT_EQ(config.FillNdsTrees(tree, 0x2), 1);
    EXPECT_TRUE(tree.Lines().empty());
}

TEST_F(NdsTreesTest, TreesShowCountriesAndOrganizationsWithButtons) {
    Open();
    ASSERT_EQ(config.GetTreeCount(), 2);
    ASSERT_EQ(config.FillNdsTrees(tree, 0x2), 1);
    // Indentation is two spaces per level. Every organization or country gets an empty "@00000000"
    // child, which gives it an expand button before it has been read.
    const std::vector<std::string> expected = {
        "ACME@04000000",       "  ACME@06000000", "    @00000000", "  ACME2@06000100",
        "    @00000000",       "  US@0A000000",   "    @00000000", "OTHER@04000100",
        "  OTHERORG@06000000", "    @00000000",
    };
    EXPECT_EQ(tree.Lines(), expected);
    Item acme = tree.FirstRoot();
    EXPECT_FALSE(tree.IsExpanded(acme));
    EXPECT_EQ(tree.GetImage(acme), kNwImageTree);
    EXPECT_EQ(tree.GetImage(Find(acme, "US")), kNwImageCountry);

    // The padded name is kept and still found from the shown one.
    std::string padded, shown;
    config.GetTreeName(padded, 0);
    config.GetTreeDisplayName(shown, 0);
    EXPECT_EQ(padded, ndstest::PaddedAcme());
    EXPECT_EQ(shown, "ACME");
    // GetTreeIndex walks up from any item to its top item: ACME2 lies under the first tree, so 0,
    // and OTHERORG under the second, so 1.
    EXPECT_EQ(config.GetTreeIndex(tree, Find(acme, "ACME2")), 0);
    EXPECT_EQ(config.GetTreeIndex(tree, Find(tree.GetNextSibling(acme), "OTHERORG")), 1);
}

TEST_F(NdsTreesTest, ExpandingListsUnitsThenPrintersOfTheFirstBuffer) {
    Open();
    ASSERT_EQ(config.FillNdsTrees(tree, 0x2), 1);
    Item root = tree.FirstRoot();
    Item acme = Find(root, "ACME");
    ASSERT_EQ(Expand(acme), 1);
    EXPECT_EQ(ChildLines(acme),
              (std::vector<std::string>{"BULK@07000200+", "ENG@07000100+", "SALES@07000000+"}));

    // An empty container keeps its button until it is expanded.
    Item eng = Find(acme, "ENG");
    // An empty unit still expands with 1, but its placeholder is gone and no child replaces it.
    EXPECT_EQ(Expand(eng), 1);
    EXPECT_EQ(tree.GetChild(eng), nullptr);

    Item sales = Find(acme, "SALES");
    ASSERT_EQ(Expand(sales), 1);
    EXPECT_EQ(ChildLines(sales),
              (std::vector<std::string>{"P1@08000000", "P2@08000100", "P3@08000200", "P4@08000300",
                                        "P5@08000400", "P9@08000500"}));
    Item p1 = Find(sales, "P1");
    std::string name, top;
    // The context joins the texts from the item up to the organization with dots, and leaves the
    // tree item out. For the tree item itself it is just its text.
    config.GetItemContext(name, tree, p1);
    config.GetRootItemText(top, tree, p1);
    EXPECT_EQ(name, "P1.SALES.ACME");
    EXPECT_EQ(top, "ACME");
    config.GetItemContext(name, tree, root);
    EXPECT_EQ(name, "ACME");

    // 70 printers: one 4096-byte buffer holds 64 names.
    Item bulk = Find(acme, "BULK");
    ASSERT_EQ(Expand(bulk), 1);
    const auto bulkLines = ChildLines(bulk);
    // The printer's position sits in the data's second byte from the right: B63 is position 63,
    // 0x3F, so its data is 0x08003F00.
    ASSERT_EQ(bulkLines.size(), 64u);
    EXPECT_EQ(bulkLines.front(), "B00@08000000");
    EXPECT_EQ(bulkLines.back(), "B63@08003F00");

    // Below a country only organizational units are listed: O=WEST is not.
    Item us = Find(root, "US");
    ASSERT_EQ(Expand(us), 1);
    EXPECT_EQ(tree.GetChild(us), nullptr);
    EXPECT_TRUE(ui.Boxes().empty());
    // Two counts come from the fill's two trees and five from the expansions of ACME, ENG, SALES,
    // BULK and US.
    EXPECT_EQ(Count("NwOrd44"), 7u);  // two trees and five expansions
    EXPECT_EQ(Count("NwOrd45"), 7u);
}

TEST_F(NdsTreesTest, LeavesFollowTheMaskOrder) {
    Open();
    // The wider mask is passed on the fill and again on each populate, so every level is read with
    // it.
    ASSERT_EQ(config.FillNdsTrees(tree, 0x1 | 0x2 | 0x4), 1);
    Item acme = Find(tree.FirstRoot(), "ACME");
    tree.DeleteChildren(acme);
    ASSERT_EQ(config.PopulateNdsItem(tree, acme, 0x1 | 0x2 | 0x4, "ACME"), 1);
    Item sales = Find(acme, "SALES");
    tree.DeleteChildren(sales);
    ASSERT_EQ(config.PopulateNdsItem(tree, sales, 0x1 | 0x2 | 0x4, "SALES"), 1);
    // Queues, then print servers, then printers: positions count per kind.
    EXPECT_EQ(ChildLines(sales),
              (std::vector<std::string>{"P1@08000000", "P2@08000100", "P3@08000200", "P4@08000300",
                                        "P5@08000400", "P9@08000500", "PS1@05000000",
                                        "PSC@05000100", "Q1@03000000", "Q2@03000100"}));
    std::vector<std::string> classes;
    // Only NwOrd46 calls whose line names SALES.ACME are scanned, and the classes they mention are
    // collected in call order. This shows one listing per class: units first, then the leaves in
    // mask order.
    for (const auto& line : CallLog()) {
        if (line.rfind("NwOrd46\t", 0) != 0 || line.find("\"SALES.ACME\"") == std::string::npos)
            continue;
        for (const char* cls : {"Organizational Unit", "Queue", "Print Server", "Printer"})
            if (line.find(std::string("\"") + cls + "\"") != std::string::npos)
                classes.push_back(cls);
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"Organizational Unit", "Queue", "Print Server",
                                                 "Printer"}));
}

TEST_F(NdsTreesTest, ATopItemNamingNoListedTreeIsReported) {
    Open();
    // The top item names a tree that is not in the configuration's list, so the tree lookup for
    // its child fails.
    Item nowhere = tree.InsertSorted(nullptr, "NOWHERE", kNwImageTree, 0x4000000);
    Item unit = tree.InsertSorted(nowhere, "X", kNwImageUnit, 0x7000000);
    EXPECT_EQ(config.GetTreeIndex(tree, unit), CNetWareConfig::kNoTree);
    // The box is registered before the populate call, which shows it and returns 0 without adding
    // children.
    ui.ExpectBoxText("Error Getting NDS Tree information.  Error code: 0XFFFFFDA7", IDOK);
    EXPECT_EQ(config.PopulateNdsItem(tree, unit, 0x2, "X"), 0);
    EXPECT_EQ(tree.GetChild(unit), nullptr);
    EXPECT_EQ(Count("NwOrd44"), Count("NwOrd45"));
}

// Each failing call: its message with the code, 0, and the buffer freed.
TEST_F(NdsTreesTest, DirectoryFailuresStopWithTheirMessage) {
    // Each row fails the k-th call of one ordinal with -672. roots is the number of top items left
    // after the failing fill.
    struct Row {
        const char* call;
        int k;  // the k-th call fails (the flags set of the load is NwOrd38's first)
        const char* text;
        size_t roots;
    } rows[] = {
        {"NwOrd38", 2, "Error Getting NDS Tree information.  Error code: 0XFFFFFD60", 1},
        {"NwOrd44", 1, "Error populating NDS Tree.  Error code: 0XFFFFFD60", 1},
        {"NwOrd46", 1,
         "Error retrieving list of objects. Do you have rights to view this context?  Error "
         "code: 0XFFFFFD60",
         1},
        {"NwOrd47", 2, "Error populating NDS Tree.  Error code: 0XFFFFFD60", 1},
        {"NwOrd48", 3, "Error populating NDS Tree.  Error code: 0XFFFFFD60", 1},
        {"NwOrd46", 5,
         "Error retrieving list of objects. Do you have rights to view this context?  Error "
         "code: 0XFFFFFD60",
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + " #" + std::to_string(row.k));
        // The world is rebuilt and the fault set before Seed, so each row starts from a fresh call
        // log and a single injected failure.
        SetUpWorld();
        ndstest::SeedNdsWorld(World());
        wztest::AddWizardObjects(World());
        World().fault(row.call, row.k, -672);
        Seed();
        // A fresh configuration keeps the previous row's tree names out of this fill.
        CNetWareConfig fresh;
        wztest::OpenDirectory(fresh);
        ui.ExpectBoxText(row.text, IDOK);
        EXPECT_EQ(fresh.FillNdsTrees(tree, 0x2), 0);
        EXPECT_EQ(tree.Children(nullptr).size(), row.roots);
        // Even on a failing path, the successful calls of the two ordinals must stay equal in
        // number.
        EXPECT_EQ(Count("NwOrd44"), Count("NwOrd45"));
        ui.Verify();
    }
}

TEST_F(NdsTreesTest, RemoveDuplicateTreesKeepsEachNameOnce) {
    // Empty names are dropped, and repeated names are kept once, in the order they first appear.
    for (const char* name : {"ACME", "", "OTHER", "ACME", "", "OTHER", "THIRD"})
        config.AddTreeName(name);
    config.RemoveDuplicateTrees();
    EXPECT_EQ(config.GetTreeNames(), (std::vector<std::string>{"ACME", "OTHER", "THIRD"}));
}

TEST_F(NdsTreesTest, BinderyTreeListsPrintServersOfAttachedServers) {
    SetUpWorld();  // a world of its own
    nwtest::SeedNetWareWorld(World());
    // A second print server on FS1 shows that every print server of an attached server becomes its
    // child.
    World().server("FS1").printServer("ZETA", 0x44);
    Seed();
    ASSERT_EQ(config.ReadAttachedServers(), 0);
    config.FillBinderyServerTree(tree);
    const std::vector<std::string> expected = {
        "FS1@02000000", "  PS1@05000000", "  ZETA@05000000", "FS2@02000100", "  PS1@05000000",
    };
    EXPECT_EQ(tree.Lines(), expected);
}

}  // namespace
