// The view tree in the registry: reading it, renaming and moving nodes.

#include "shell/views/view_node.h"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell/views/view_manager.h"
#include "tests/shell/views_fixture.h"

namespace {

// A tree in memory; each item is its own node of this structure.
class FakeTree : public ITreeControl {
public:
    // Handles are Item pointers. children holds borrowed pointers, while items owns every Item,
    // and unique_ptr keeps each address fixed as the vector grows, so handles stay valid.
    struct Item {
        std::string text;
        int image, selectedImage;
        CViewNode* node;
        std::vector<Item*> children;
    };

    // Last appends. Sorted inserts before the first sibling whose text is greater ignoring case,
    // so equal names keep their insertion order. Any other position puts the item first.
    HTREEITEM InsertItem(HTREEITEM parent, TreeInsertAt where, const std::string& text, int image,
                         int selectedImage, CViewNode* node) override {
        items.push_back(std::make_unique<Item>(Item{text, image, selectedImage, node, {}}));
        auto& siblings = Children(parent);
        auto at = where == TreeInsertAt::Last ? siblings.end() : siblings.begin();
        if (where == TreeInsertAt::Sorted)
            at = std::find_if(siblings.begin(), siblings.end(), [&](const Item* other) {
                return strcasecmp(other->text.c_str(), text.c_str()) > 0;
            });
        siblings.insert(at, items.back().get());
        return items.back().get();
    }
    // Children is non-const only because it returns a mutable reference; nothing is changed here.
    BOOL ItemHasChildren(HTREEITEM item) const override {
        return !const_cast<FakeTree*>(this)->Children(item).empty();
    }
    // sorts counts the calls so a test can tell how many folders were sorted; stable_sort keeps
    // siblings that compare equal in their current order.
    void SortChildren(HTREEITEM parent,
                      int (*compare)(const CViewNode*, const CViewNode*)) override {
        ++sorts;
        auto& siblings = Children(parent);
        std::stable_sort(siblings.begin(), siblings.end(), [&](const Item* a, const Item* b) {
            return compare(a->node, b->node) < 0;
        });
    }
    void SelectItem(HTREEITEM item) override { selected = static_cast<Item*>(item); }
    void Expand(HTREEITEM item) override { expanded.push_back(static_cast<Item*>(item)); }

    // "text(image)" per item, children in brackets.
    std::string Shape(const std::vector<Item*>* level = nullptr) const {
        std::string out;
        // A null level means the top-level items.
        for (const Item* item : level ? *level : top) {
            if (!out.empty()) out += ' ';
            out += item->text + "(" + std::to_string(item->image) + ")";
            if (!item->children.empty()) out += "[" + Shape(&item->children) + "]";
        }
        return out;
    }

    std::vector<Item*>& Children(HTREEITEM parent) {
        return parent ? static_cast<Item*>(parent)->children : top;
    }

    std::vector<std::unique_ptr<Item>> items;
    std::vector<Item*> top;
    Item* selected = nullptr;
    // Every Expand call is kept in order, so a test can check exactly which items were expanded.
    std::vector<Item*> expanded;
    int sorts = 0;
};

// Each test writes keys below Views first, then LoadTree builds the nodes from them.
class ViewNodeTest : public ViewsTest {
protected:
    // Reads the tree below Views into the manager.
    void LoadTree() {
        root = manager.CreateRootNode();
        ScopedKey key(AfxGetAppProfile().GetSectionKey("Views"));
        manager.LoadNodeTree(key, root);
    }
    // The name match is exact and case-sensitive, so Lab and lab are distinct nodes; a miss
    // records a non-fatal failure and returns null.
    CViewNode* Node(const std::string& name) {
        for (const auto& node : manager.GetNodes())
            if (node->GetName() == name) return node.get();
        ADD_FAILURE() << "no node " << name;
        return nullptr;
    }
    // Every node as "path type icon", in node-array order.
    std::string Nodes() {
        // The order is the manager's node array, which LoadTree fills depth-first, each parent
        // before its children.
        std::string out;
        for (const auto& node : manager.GetNodes())
            out += node->GetPath() + " " + std::to_string(node->GetType()) + " " +
                   std::to_string(node->GetIcons()) + "\n";
        return out;
    }

    CViewManager manager;
    CViewNode* root = nullptr;
};

// Keys written with -1 for Type or Icons are left out, together with everything below them. For
// Type 2, a value above 15 is split: a high half of 2 gives icon 2, while high halves of 6 and 1
// give 0. Other types keep the low half, so 0x20003 on type 3 gives 3 and 1048592 (0x100010) gives
// 16.
TEST_F(ViewNodeTest, ReadsNodesDepthFirstWithTheFolderIconRule) {
    Key("Printers", 2, 0x20003);       // high half 2
    Key("Printers\\Lab", 6, 1048592);  // 16 in both halves
    Key("Printers\\lab2", 8, 17);
    Key("archive", 2, 0x60007);  // high half above 2
    Key("Mixed", 2, 0x10005);    // high half odd
    Key("Plain", 2, 7);          // 15 or below: as it is
    Key("Sub", 3, 0x20003);      // only Type 2 takes the high half
    Key("NoIcons", 6, -1);
    Key("NoIcons\\Below", 6, 16);
    Key("NoType", -1, 16);
    Key("NoType\\Below", 6, 16);
    LoadTree();

    EXPECT_EQ(
        "Views 1 0\n"
        "Views\\archive 2 0\n"
        "Views\\Mixed 2 0\n"
        "Views\\Plain 2 7\n"
        "Views\\Printers 2 2\n"
        "Views\\Printers\\Lab 6 16\n"
        "Views\\Printers\\lab2 8 17\n"
        "Views\\Sub 3 3\n",
        Nodes());
    // The root holds archive, Mixed, Plain, Printers and Sub; the skipped NoIcons and NoType are
    // not counted.
    EXPECT_EQ(5, root->GetChildCount());
    EXPECT_EQ(Node("Printers"), Node("Lab")->GetParent());
    EXPECT_EQ(2, Node("Printers")->GetChildCount());
}

TEST_F(ViewNodeTest, NodesGoIntoTheViewTreeAndIntoDialogTrees) {
    Key("Sites", 2, 0);
    Key("Sites\\North", 2, 2);
    Key("Sites\\North\\lab", 6, 17);
    Key("Sites\\North\\Desk", 8, 18);
    Key("Sites\\North\\Attic", 2, 0);
    Key("Alpha", 6, 16);
    LoadTree();

    // Inserting a deep view first brings its folders in; later siblings are
    // sorted folders first, then by name ignoring case.
    FakeTree tree;
    // InsertIntoTree brings in a node's missing ancestors first, and the main tree shows every
    // folder with image -1 whatever its icon.
    ASSERT_NE(nullptr, Node("lab")->InsertIntoTree(tree));
    EXPECT_EQ("Views(-1)[Sites(-1)[North(-1)[lab(17)]]]", tree.Shape());
    // Nodes placed by the first insertion already have a tree item and are skipped. The rest go in
    // sorted: the folder Attic before the views, and the folder Sites before the view Alpha.
    for (const auto& node : manager.GetNodes()) {
        if (!node->GetTreeItem()) {
            ASSERT_NE(nullptr, node->InsertIntoTree(tree));
        }
    }
    EXPECT_EQ("Views(-1)[Sites(-1)[North(-1)[Attic(-1) Desk(18) lab(17)]] Alpha(16)]",
              tree.Shape());
    // The link runs both ways: Desk's parent item is North's, and Desk's item points back at Desk.
    EXPECT_EQ(Node("North")->GetTreeItem(), Node("Desk")->GetParentItem());
    EXPECT_EQ(Node("Desk"), static_cast<FakeTree::Item*>(Node("Desk")->GetTreeItem())->node);

    // InsertTree builds a separate picker tree in which folders show their own icon, so North
    // shows 2; with foldersOnly, the views and Alpha are dropped. Only the named node is selected,
    // and it is the one item expanded.
    struct Case {
        BOOL foldersOnly;
        const char* select;
        const char* shape;
    } cases[] = {
        {FALSE, "North", "Views(0)[Sites(0)[North(2)[Attic(0) Desk(18) lab(17)]] Alpha(16)]"},
        {TRUE, "Sites", "Views(0)[Sites(0)[North(2)[Attic(0)]]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        FakeTree picker;
        HTREEITEM top = root->InsertTree(picker, nullptr, c.select, c.foldersOnly);
        ASSERT_NE(nullptr, top);
        EXPECT_EQ(c.shape, picker.Shape());
        ASSERT_NE(nullptr, picker.selected);
        EXPECT_EQ(c.select, picker.selected->text);
        EXPECT_EQ(std::vector<FakeTree::Item*>{picker.selected}, picker.expanded);
    }
    // The dialog's tree leaves the nodes' own items alone.
    EXPECT_EQ(tree.top[0], root->GetTreeItem());
}

// The main tree's fill of many views: the same tree as one insertion at a
// time gives, each folder sorted once.
TEST_F(ViewNodeTest, AFillSortsEachFolderOnce) {
    Key("Sites", 2, 0);
    Key("Sites\\North", 2, 2);
    for (const char* view : {"Sites\\North\\lab", "Sites\\North\\Desk", "Sites\\Solo"})
        Key(view, 6, 17);
    Key("Sites\\North\\Attic", 2, 0);
    // (i * 37) % 60 yields each of 0 to 59 once, because 37 and 60 share no factor, and so
    // scrambles the insertion order: i = 1, 2, 3 give v37, v14, v51.
    for (int i = 0; i < 60; ++i) Key("v" + std::to_string((i * 37) % 60), 6, 16);
    LoadTree();
    std::vector<CViewNode*> nodes;
    for (const auto& node : manager.GetNodes()) nodes.push_back(node.get());

    FakeTree oneByOne;
    for (CViewNode* node : nodes)
        if (!node->GetTreeItem()) node->InsertIntoTree(oneByOne);
    // Clearing the items lets FillTree place every node anew in the second tree.
    for (CViewNode* node : nodes) node->SetTreeItem(nullptr);
    FakeTree filled;
    CViewNode::FillTree(filled, nodes);
    EXPECT_EQ(oneByOne.Shape(), filled.Shape());
    // One-by-one insertion sorts again and again as the 60 top-level views arrive; FillTree sorts
    // each non-empty folder once.
    EXPECT_EQ(3, filled.sorts);  // Views, Sites and North; Attic is empty
    EXPECT_GT(oneByOne.sorts, 60);
    // North's children are Attic, Desk and lab: the folder first, then names ignoring case.
    EXPECT_EQ(Node("Desk")->GetTreeItem(),
              static_cast<FakeTree::Item*>(Node("North")->GetTreeItem())->children[1]);
}

TEST_F(ViewNodeTest, CompareNodesPutsFoldersFirstThenNamesCollatedIgnoringCase) {
    CViewNode top("Views", VIEW_TYPE_ROOT, 0, nullptr);
    CViewNode zeta("zeta", VIEW_TYPE_FOLDER, 0, &top);
    CViewNode alpha("Alpha", VIEW_TYPE_IP, 16, &top);
    CViewNode alphaLower("alpha", VIEW_TYPE_SERIAL, 16, &top);
    CViewNode beta("Beta", VIEW_TYPE_NETWARE, 16, &top);
    // As a native tree collates them: umlauts beside their letter, not
    // after z as their code points would put them.
    CViewNode apples("\xC3\x84pfel", VIEW_TYPE_IP, 16, &top);
    CViewNode street(
        "Stra\xC3\x9F"
        "e",
        VIEW_TYPE_IP, 16, &top);
    CViewNode office("\xC3\x96lwerk", VIEW_TYPE_FOLDER, 0, &top);
    // Folders come before views whatever their names, so zeta precedes Alpha and the folder office
    // precedes zeta. Between views the type does not count, so the IP Alpha and the SERIAL alpha
    // compare equal ignoring case. apples lands after Alpha and before Beta and street.
    struct Case {
        const CViewNode* a;
        const CViewNode* b;
        int sign;
    } cases[] = {
        {&zeta, &alpha, -1},     {&alpha, &zeta, 1},       {&alphaLower, &beta, -1},
        {&beta, &alphaLower, 1}, {&alpha, &alphaLower, 0}, {&apples, &street, -1},
        {&apples, &beta, -1},    {&alpha, &apples, -1},    {&office, &zeta, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->GetName() + " vs " + c.b->GetName());
        const int result = CViewNode::CompareNodes(c.a, c.b);
        // Only the sign of CompareNodes is checked, reduced to -1, 0 or 1.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0));
    }
}

TEST_F(ViewNodeTest, RenameMovesTheKeyTreeOrRefusesAnExistingName) {
    Key("Printers", 2, 0);
    Key("Printers\\Lab", 6, 16);
    Key("Printers\\Lab\\Old", 6, 16);  // keys below a view move along
    Key("Printers\\Office", 6, 17);
    // A value far beyond 260 bytes must move, not be lost with the old key.
    const std::string big(5000, 'x');
    Value("Printers\\Lab", "Columns", big);
    LoadTree();
    const std::string labTree = Dump("Views\\Printers\\Lab");

    // A successful rename returns 0 and moves the whole key tree, including the subkey Old and the
    // 5000-byte value, leaving no Lab key behind.
    EXPECT_EQ(0, Node("Lab")->Rename("Bench"));
    EXPECT_EQ("Bench", Node("Bench")->GetName());
    EXPECT_EQ("<missing>", Dump("Views\\Printers\\Lab"));
    EXPECT_EQ(labTree, Dump("Views\\Printers\\Bench"));
    EXPECT_EQ(big, Read("Printers\\Bench", "Columns"));

    CViewNode* bench = Node("Bench");
    CViewNode* office = Node("Office");
    const std::string before = Dump();
    // Renaming onto the sibling Office is refused, and the store matches the dump taken before.
    EXPECT_EQ(MOVE_KEY_DESTINATION_EXISTS, bench->Rename("Office"));
    EXPECT_EQ(before, Dump());
    // The name stays in memory; renaming back (as the commands do) changes nothing.
    EXPECT_EQ("Office", bench->GetName());
    EXPECT_EQ(MOVE_KEY_DESTINATION_EXISTS, bench->Rename("Bench"));
    EXPECT_EQ(before, Dump());
    // Keys compare ignoring case: "OFFICE" is the office's own key, which
    // takes the new case in place with everything it holds.
    const std::string officeTree = Dump("Views\\Printers\\Office");
    // The result goes unchecked; the call gives the node the in-memory name Bench again, so it
    // matches its key.
    bench->Rename("Bench");
    EXPECT_EQ(0, office->Rename("OFFICE"));
    EXPECT_EQ("OFFICE", office->GetName());
    EXPECT_EQ(officeTree, Dump("Views\\Printers\\OFFICE"));
    EXPECT_NE(std::string::npos, Dump("Views\\Printers").find("OFFICE"));
    EXPECT_EQ(std::string::npos, Dump("Views\\Printers").find("Office"));
    // HasChildNamed ignores case; given a node to skip, it finds no other child by that name.
    EXPECT_TRUE(Node("Printers")->HasChildNamed("office"));
    EXPECT_FALSE(Node("Printers")->HasChildNamed("office", office));
}

TEST_F(ViewNodeTest, MoveToTakesEveryViewBelowAFolderAlong) {
    Key("Sites", 2, 0);
    Key("Sites\\North", 2, 2);
    Key("Sites\\North\\Lab", 6, 16);
    Key("Sites\\North\\Desk", 8, 18);
    Value("Sites\\North\\Lab", "dev0", "10.1.2.*");
    Value("Sites\\North\\Desk", "dev0", "COM3");
    Key("Archive", 2, 0);
    LoadTree();
    const std::string northTree = Dump("Views\\Sites\\North");

    CViewNode* north = Node("North");
    // MoveTo returns 0 and carries North's key tree to Archive. The paths below it follow, Sites
    // is left empty, and North becomes Archive's first child.
    EXPECT_EQ(0, north->MoveTo(Node("Archive")));
    EXPECT_EQ("Views\\Archive\\North\\Lab", Node("Lab")->GetPath());
    EXPECT_EQ(northTree, Dump("Views\\Archive\\North"));
    EXPECT_EQ("<missing>", Dump("Views\\Sites\\North"));
    EXPECT_EQ(0, Node("Sites")->GetChildCount());
    EXPECT_EQ(north, Node("Archive")->GetChild(0));

    const std::string before = Dump();
    // Back to the parent it has: the key exists, nothing changes.
    EXPECT_EQ(MOVE_KEY_DESTINATION_EXISTS, north->MoveTo(Node("Archive")));
    // No parent, or a parent below the node itself: refused before anything moves.
    EXPECT_EQ(87, root->MoveTo(Node("Archive")));
    EXPECT_EQ(87, north->MoveTo(Node("Lab")));
    EXPECT_EQ(87, north->MoveTo(north));
    EXPECT_EQ(north, Node("Lab")->GetParent());
    // After the refusals, Lab is still under North and the store matches the earlier dump.
    EXPECT_EQ(before, Dump());
}

// Node("Lab") and Node("lab") are different nodes because the lookup is case-sensitive, though the
// store's keys are not.
TEST_F(ViewNodeTest, AMoveOntoACaseOnlyNameStaysUndone) {
    Key("Lab", 6, 16);
    Value("Lab", "dev0", "10.1.2.*");
    Key("Sites", 2, 0);
    Key("Sites\\lab", 6, 16);
    Value("Sites\\lab", "dev0", "192.0.2.*");
    Key("Archive", 2, 0);
    LoadTree();
    const std::string before = Dump();
    CViewNode* lab = Node("Lab");
    CViewNode* archive = Node("Archive");
    ASSERT_EQ(root->GetChild(0), archive);  // children in registry order
    // The registry refuses (the keys compare ignoring case); the node stays
    // where its key is, in its old place among its siblings.
    EXPECT_EQ(MOVE_KEY_DESTINATION_EXISTS, lab->MoveTo(Node("Sites")));
    EXPECT_EQ(root, lab->GetParent());
    EXPECT_EQ("Views\\Lab", lab->GetPath());
    EXPECT_EQ(1, Node("Sites")->GetChildCount());
    // After the refused move, Lab is back at index 1 between Archive and Sites rather than moved
    // to the end.
    EXPECT_EQ(archive, root->GetChild(0));
    EXPECT_EQ(lab, root->GetChild(1));
    EXPECT_EQ(before, Dump());
}

// MoveRegKeyTree returns 0 on success and a distinct code for a missing source, for B already
// existing with TRUE as the last argument, and for a destination inside the source. With FALSE, C
// becomes an equal copy and A stays, and the failed move into A's own subkey leaves A in place.
TEST_F(ViewNodeTest, MoveRegKeyTreeCodes) {
    Key("A", 6, 16);
    Key("B", 6, 16);
    // GetAppRegistryKey hands back an open key, which the test closes at its end.
    HKEY appRoot = AfxGetAppProfile().GetAppRegistryKey();
    ASSERT_NE(nullptr, appRoot);
    EXPECT_EQ(MOVE_KEY_OPEN_FAILED, MoveRegKeyTree(appRoot, "Views\\Missing", "Views\\C", TRUE));
    EXPECT_EQ(MOVE_KEY_DESTINATION_EXISTS, MoveRegKeyTree(appRoot, "Views\\A", "Views\\B", TRUE));
    EXPECT_EQ(0, MoveRegKeyTree(appRoot, "Views\\A", "Views\\C", FALSE));
    EXPECT_EQ(Dump("Views\\A"), Dump("Views\\C"));
    EXPECT_EQ(MOVE_KEY_FAILED, MoveRegKeyTree(appRoot, "Views\\A", "Views\\A\\Inside", TRUE));
    EXPECT_NE("<missing>", Dump("Views\\A"));
    RegCloseKey(appRoot);
}

// These nodes live on the stack; a node constructed with a parent is already that parent's child,
// as the first RemoveChild returning TRUE shows.
TEST_F(ViewNodeTest, NodesWriteTheirKeysAndPaths) {
    CViewNode top("Views", VIEW_TYPE_ROOT, 0, nullptr);
    CViewNode printers("Printers", VIEW_TYPE_FOLDER, 0, &top);
    CViewNode lab("Lab", VIEW_TYPE_IP, 0x100010, &printers);
    EXPECT_EQ("Views", top.GetPath());
    EXPECT_EQ("Views\\Printers\\Lab", lab.GetPath());
    // For a view, GetIcons gives the low half of the stored value: 0x100010 gives 16 and 0x110011
    // gives 17, while the key keeps the full 0x110011.
    EXPECT_EQ(16u, lab.GetIcons());
    EXPECT_TRUE(lab.SaveTypeAndIcons());
    EXPECT_TRUE(lab.SetIcons(0x110011));
    EXPECT_EQ(17u, lab.GetIcons());
    ScopedKey key(AfxGetAppProfile().GetSectionKey("Views\\Printers\\Lab"));
    DWORD type = 0, icons = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "Type", &type));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "Icons", &icons));
    EXPECT_EQ(6u, type);
    EXPECT_EQ(0x110011u, icons);
    // RemoveChild succeeds once and returns FALSE for a node no longer among the children.
    EXPECT_TRUE(printers.RemoveChild(&lab));
    EXPECT_FALSE(printers.RemoveChild(&lab));
}

}  // namespace
