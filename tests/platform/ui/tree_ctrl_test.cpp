/*
 * Exercises CTreeCtrl, a tree control built on a Qt tree widget, through its item API, image
 * callbacks, in-place renaming, mouse-driven drag and drop, and notifications sent to a parent
 * dialog. CTestTree overrides the handlers to log what reaches them and drags items the way a view
 * tree would. TreeTest gives each test a fresh five-item tree with a four-image strip. CTreeDlg
 * hosts a plain tree and records each mapped notification with its action. CRelistingTree replaces
 * a folder's children each time it opens, which lets the tests check selection and handles when
 * items vanish mid-call. The uitest helpers synthesize the key and mouse input.
 */
#include "platform/ui/controls/tree_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <set>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/dialog.h"
#include "tests/platform/ui/ui_test_util.h"

namespace {

// The strip is built in this order, so image 0 is the closed folder, 1 the open folder and 2 a
// view. kMask is also passed to Create as the mask colour.
constexpr QRgb kClosed = 0xFF804000, kOpen = 0xFFFFC000, kView = 0xFF0000FF, kMask = 0xFFFF00FF;

// A view tree as a tree view would make it: folders (data < 100) ask for
// their image, the open one while expanded; a drag moves an item into the
// folder under the pointer, or the folder of the view under it.
class CTestTree : public CTreeCtrl {
public:
    // Records, in order, entries such as "begin X", "moved into X", "renamed X" and "edit
    // cancelled".
    std::vector<std::string> m_log;
    // Set by the hit test on button down, then replaced by the dragged item once a drag begins.
    HTREEITEM m_hSource = nullptr;
    // The folder under the pointer at the last move, or null when the pointer is over no item.
    HTREEITEM m_hTarget = nullptr;
    bool m_bDragging = false;
    bool m_bAcceptNames = true;
    // These two counters split TVN_SELCHANGED by its action: TVC_BYMOUSE or anything else.
    int m_selByMouse = 0;
    int m_selOther = 0;
    // Owns the drag image. Each new drag resets it and frees the old one.
    std::unique_ptr<CImageList> m_dragImage;
    // One entry per move during a drag, "drag" or "none", as CImageList::IsDragging reports it.
    std::vector<std::string> m_dragImageSeen;

    // The fixture gives folders data 1 to 3 and views 101 and up.
    static bool IsFolder(DWORD_PTR d) { return d < 100; }

protected:
    // Only items inserted with I_IMAGECALLBACK come here. Both image fields follow TVIS_EXPANDED:
    // an open folder gets 1, a closed one gets 0.
    void OnGetDispInfo(NMTVDISPINFO* di) override {
        di->iImage = di->iSelectedImage = (di->state & TVIS_EXPANDED) ? 1 : 0;
    }
    // The hit test runs before the base call, so the source is known even if no drag follows.
    void OnLButtonDown(UINT nFlags, QPoint point) override {
        m_hSource = HitTest(point);
        CTreeCtrl::OnLButtonDown(nFlags, point);
    }
    // The log entry comes before the root check, so a refused drag of the root still logs "begin
    // Views". Otherwise the drag image is entered at the drag point, and capture is set so that
    // later moves and the release come to this control.
    void OnBeginDrag(NMTREEVIEW* nm) override {
        m_log.push_back("begin " + GetItemText(nm->itemNew));
        if (!GetParentItem(nm->itemNew)) return;  // the root stays
        m_hSource = nm->itemNew;
        m_bDragging = true;
        m_dragImage.reset(CreateDragImage(m_hSource));
        m_dragImage->BeginDrag(0, QPoint(0, 0));
        CImageList::DragEnter(this, nm->ptDrag);
        SetCapture();
    }
    // A view under the pointer stands for its folder: hovering over Lab (data 101) targets TCP/IP.
    // Off the items h stays null and the highlight is cleared. The base call runs whether or not a
    // drag is on.
    void OnMouseMove(UINT nFlags, QPoint point) override {
        if (m_bDragging) {
            CImageList::DragMove(point);
            HTREEITEM h = HitTest(point);
            if (h && !IsFolder(GetItemData(h))) h = GetParentItem(h);
            m_hTarget = h;
            SelectDropTarget(h);
            m_dragImageSeen.push_back(CImageList::IsDragging() ? "drag" : "none");
        }
        CTreeCtrl::OnMouseMove(nFlags, point);
    }
    // The drag image is put away first. A move happens only onto a target that is neither the
    // source nor its current parent. The move inserts a new item under the target and copies the
    // data, then deletes the source, so the source's handle is stale afterwards. Capture, the flag
    // and the highlight are cleared on every drag release, moved or not.
    void OnLButtonUp(UINT nFlags, QPoint point) override {
        if (m_bDragging) {
            CImageList::DragLeave(this);
            CImageList::EndDrag();
            if (m_hTarget && m_hTarget != m_hSource && m_hTarget != GetParentItem(m_hSource)) {
                HTREEITEM moved =
                    InsertItem(GetItemText(m_hSource), I_IMAGECALLBACK, I_IMAGECALLBACK, m_hTarget);
                SetItemData(moved, GetItemData(m_hSource));
                DeleteItem(m_hSource);
                m_log.push_back("moved into " + GetItemText(m_hTarget));
            }
            ReleaseCapture();
            m_bDragging = false;
            SelectDropTarget(nullptr);
        }
        CTreeCtrl::OnLButtonUp(nFlags, point);
    }
    void OnSelChanged(NMTREEVIEW* nm) override {
        (nm->action == TVC_BYMOUSE ? m_selByMouse : m_selOther)++;
        CTreeCtrl::OnSelChanged(nm);
    }
    // A null pszText means the edit was cancelled. Any other text is logged, even an empty one,
    // but it is accepted only when m_bAcceptNames is set and the text is not empty. So "" logs
    // "renamed " and the old label stays.
    BOOL OnEndLabelEdit(NMTVDISPINFO* di) override {
        m_log.push_back(di->pszText ? std::string("renamed ") + di->pszText : "edit cancelled");
        return m_bAcceptNames && di->pszText && *di->pszText;
    }
};

class TreeTest : public ::testing::Test {
protected:
    // The tree is Views(1) holding TCP/IP(2), which holds Lab(101), then Office(102) and Empty(3).
    // Views and TCP/IP are expanded, so all five rows are visible. Later tests rely on the host's
    // 400-pixel height leaving empty space below the rows.
    void SetUp() override {
        m_host.resize(300, 400);
        QWidget* w = m_tree.Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS, &m_host);
        w->setGeometry(0, 0, 300, 400);
        ASSERT_TRUE(
            m_images.Create(uitest::Strip({kClosed, kOpen, kView, kMask}, 16, 16), 16, kMask));
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
        m_root = Folder("Views", TVI_ROOT, 1);
        m_tcp = Folder("TCP/IP", m_root, 2);
        m_lab = View("Lab", m_tcp, 101);
        m_office = View("Office", m_root, 102);
        m_empty = Folder("Empty", m_root, 3);
        m_tree.Expand(m_root, TVE_EXPAND);
        m_tree.Expand(m_tcp, TVE_EXPAND);
        m_host.show();
    }
    // Folders take their images by callback, so they change with expansion. Views get the fixed
    // image 2.
    HTREEITEM Folder(const char* name, HTREEITEM parent, DWORD_PTR data) {
        HTREEITEM h = m_tree.InsertItem(name, I_IMAGECALLBACK, I_IMAGECALLBACK, parent);
        m_tree.SetItemData(h, data);
        return h;
    }
    HTREEITEM View(const char* name, HTREEITEM parent, DWORD_PTR data) {
        HTREEITEM h = m_tree.InsertItem(name, 2, 2, parent);
        m_tree.SetItemData(h, data);
        return h;
    }
    // TRUE asks for the label's own rectangle, whose centre is a point on the text for hit tests
    // and clicks. EXPECT is used instead of ASSERT because gtest's ASSERT needs a void function.
    QPoint LabelOf(HTREEITEM h) {
        QRect r;
        EXPECT_TRUE(m_tree.GetItemRect(h, &r, TRUE));
        return r.center();
    }
    // A depth-first search that returns the first item with that text. It is needed after a drag
    // because the moved item has a new handle.
    HTREEITEM Find(const std::string& name, HTREEITEM from = TVI_ROOT) {
        for (HTREEITEM h = m_tree.GetChildItem(from); h; h = m_tree.GetNextSiblingItem(h)) {
            if (m_tree.GetItemText(h) == name) return h;
            if (HTREEITEM in = Find(name, h)) return in;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the tree and the image list go before the host
    // that parents the tree's widget.
    QWidget m_host;
    CTestTree m_tree;
    CImageList m_images;
    HTREEITEM m_root{}, m_tcp{}, m_lab{}, m_office{}, m_empty{};
};

TEST_F(TreeTest, ItemsDataNavigationAndCallbackSort) {
    // Five items: Views, TCP/IP, Lab, Office and Empty.
    EXPECT_EQ(m_tree.GetCount(), 5u);
    EXPECT_EQ(m_tree.GetRootItem(), m_root);
    EXPECT_EQ(m_tree.GetParentItem(m_root), nullptr);
    EXPECT_EQ(m_tree.GetParentItem(m_lab), m_tcp);
    EXPECT_EQ(m_tree.GetChildItem(m_root), m_tcp);
    EXPECT_EQ(m_tree.GetNextSiblingItem(m_tcp), m_office);
    EXPECT_EQ(m_tree.GetPrevSiblingItem(m_office), m_tcp);
    EXPECT_EQ(m_tree.GetNextSiblingItem(m_empty), nullptr);
    EXPECT_EQ(m_tree.GetItemData(m_lab), 101u);
    EXPECT_TRUE(m_tree.ItemHasChildren(m_tcp));
    EXPECT_FALSE(m_tree.ItemHasChildren(m_empty));
    HTREEITEM first = m_tree.InsertItem("Aardvark", 2, 2, m_root, TVI_FIRST);
    EXPECT_EQ(m_tree.GetChildItem(m_root), first);
    HTREEITEM after = m_tree.InsertItem("After TCP", 2, 2, m_root, m_tcp);
    EXPECT_EQ(m_tree.GetNextSiblingItem(m_tcp), after);

    // Folders before views, then by name ignoring case; the selection stays.
    m_tree.SetItemData(first, 103);
    // Both inserted items get view data (103 and 104), so only Views' folders, TCP/IP and Empty,
    // sort ahead. Ties return 0, and the expected order keeps them as they were: Aardvark, After
    // TCP, Office.
    m_tree.SetItemData(after, 104);
    m_tree.SelectItem(m_office);
    // a and b are item data, and self is the last argument of SortChildrenCB.
    auto compare = [](LPARAM a, LPARAM b, LPARAM self) {
        EXPECT_NE(self, 0);  // the sort's own argument arrives
        bool fa = CTestTree::IsFolder(static_cast<DWORD_PTR>(a));
        bool fb = CTestTree::IsFolder(static_cast<DWORD_PTR>(b));
        if (fa != fb) return fa ? -1 : 1;
        return 0;  // ties keep their order
    };
    EXPECT_TRUE(m_tree.SortChildrenCB(m_root, compare, reinterpret_cast<LPARAM>(&m_tree)));
    std::vector<std::string> order;
    for (HTREEITEM h = m_tree.GetChildItem(m_root); h; h = m_tree.GetNextSiblingItem(h))
        order.push_back(m_tree.GetItemText(h));
    EXPECT_EQ(order,
              (std::vector<std::string>{"TCP/IP", "Empty", "Aardvark", "After TCP", "Office"}));
    EXPECT_EQ(m_tree.GetSelectedItem(), m_office);
    EXPECT_TRUE(m_tree.GetItemState(m_tcp, TVIS_EXPANDED));  // sorting keeps the expansion

    EXPECT_TRUE(m_tree.DeleteItem(m_tcp));  // with its subtree
    // Seven items less TCP/IP and Lab leaves five.
    EXPECT_EQ(m_tree.GetCount(), 5u);
    // A null handle gives empty text.
    EXPECT_EQ(m_tree.GetItemText(nullptr), "");
    // TVI_ROOT deletes every item.
    EXPECT_TRUE(m_tree.DeleteItem(TVI_ROOT));
    EXPECT_EQ(m_tree.GetCount(), 0u);
    EXPECT_EQ(m_tree.GetRootItem(), nullptr);
}

TEST_F(TreeTest, ALongLabelIsScrolledToSidewaysNotCut) {
    m_host.show();
    // The label sits under Lab, so both folders must be open for it to be laid out. processEvents
    // lets the narrower width take effect before measuring.
    HTREEITEM deep = View("NEWPS.SALES.ACME.ACCOUNTING.HEADQUARTERS.NORTH.EUROPE", m_lab, 103);
    m_tree.Expand(m_tcp, TVE_EXPAND);
    m_tree.Expand(m_lab, TVE_EXPAND);
    auto* view = qobject_cast<QTreeWidget*>(m_tree.GetWidget());
    ASSERT_NE(nullptr, view);
    m_tree.GetWidget()->setFixedWidth(150);
    QCoreApplication::processEvents();
    QRect text;
    ASSERT_TRUE(m_tree.GetItemRect(deep, &text, TRUE));
    EXPECT_GE(view->columnWidth(0), text.right()) << "the column ends before the label";
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TreeTest, FolderImagesFollowTheExpansion) {
    // Finds the Qt item by its text, the last match winning, and samples the middle of its 16 by
    // 16 icon. It returns 0 when there is no item or no icon.
    auto shownColour = [&](HTREEITEM h) {
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(qobject_cast<QTreeWidget*>(m_tree.GetWidget())); *it; ++it)
            if ((*it)->text(0).toStdString() == m_tree.GetItemText(h)) item = *it;
        if (!item) return QRgb(0);
        QPixmap pm = item->icon(0).pixmap(16, 16);
        return pm.isNull() ? QRgb(0) : pm.toImage().pixel(8, 8);
    };
    EXPECT_EQ(m_tree.GetShownImage(m_tcp), 1);
    EXPECT_EQ(shownColour(m_tcp), kOpen);
    EXPECT_EQ(shownColour(m_empty), kClosed);
    EXPECT_EQ(shownColour(m_lab), kView);  // a fixed image needs no callback
    // Collapsing turns the image back to 0, and TVE_TOGGLE then reopens the folder.
    m_tree.Expand(m_tcp, TVE_COLLAPSE);
    EXPECT_EQ(m_tree.GetShownImage(m_tcp), 0);
    EXPECT_EQ(shownColour(m_tcp), kClosed);
    m_tree.Expand(m_tcp, TVE_TOGGLE);
    EXPECT_EQ(shownColour(m_tcp), kOpen);
    // And on screen.
    QRect r;
    // FALSE gives the whole row. The first 30 pixels of its middle line are searched for the
    // open-folder colour in a grab of the viewport.
    ASSERT_TRUE(m_tree.GetItemRect(m_tcp, &r, FALSE));
    UINT flags = 0;
    QImage shot = m_tree.GetViewport()->grab().toImage();
    bool found = false;
    for (int x = r.left(); x < r.left() + 30 && !found; ++x)
        found = shot.pixel(x, r.center().y()) == kOpen;
    EXPECT_TRUE(found);
    EXPECT_EQ(m_tree.HitTest(LabelOf(m_tcp), &flags), m_tcp);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    // Two pixels left of the row still hit the item, counted as its indent.
    EXPECT_EQ(m_tree.HitTest(QPoint(r.left() - 2, r.center().y()), &flags), m_tcp);
    EXPECT_EQ(flags, TVHT_ONITEMINDENT);
    // (5, 390) lies below the five rows in the 400-pixel view, so it hits nothing.
    EXPECT_EQ(m_tree.HitTest(QPoint(5, 390), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
}

TEST_F(TreeTest, RenameInPlaceTakesTheTextOnlyWhenAccepted) {
    struct Case {
        const char* typed;
        bool accept;
        bool cancel;
        const char* log;
        const char* label;
    };
    // The label starts as "Lab" and the first case renames it. Each later case must leave "Lab 2":
    // a refusal, an empty name, and a cancel whose typed text is never reported.
    const Case cases[] = {
        {"Lab 2", true, false, "renamed Lab 2", "Lab 2"},
        {"Refused", false, false, "renamed Refused", "Lab 2"},
        {"", true, false, "renamed ", "Lab 2"},
        {"Typed then Esc", true, true, "edit cancelled", "Lab 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_tree.m_log.clear();
        m_tree.m_bAcceptNames = c.accept;
        QLineEdit* edit = m_tree.EditLabel(m_lab);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(m_tree.GetEditControl(), edit);
        edit->setText(c.typed);
        EXPECT_TRUE(m_tree.EndEditLabelNow(c.cancel));
        EXPECT_EQ(m_tree.m_log, (std::vector<std::string>{c.log}));
        EXPECT_EQ(m_tree.GetItemText(m_lab), c.label);
        EXPECT_EQ(m_tree.GetEditControl(), nullptr);
        // Once the edit has ended there is none to end, so a second call fails.
        EXPECT_FALSE(m_tree.EndEditLabelNow(FALSE));
    }
    // The keys work as well: Enter commits, Esc cancels.
    m_tree.m_bAcceptNames = true;
    // Return commits the typed "Keyed". Escape throws away "Not this" and leaves the label as
    // "Keyed".
    for (auto [key, expected] :
         {std::pair{Qt::Key_Return, "Keyed"}, std::pair{Qt::Key_Escape, "Keyed"}}) {
        QLineEdit* edit = m_tree.EditLabel(m_lab);
        ASSERT_NE(edit, nullptr);
        edit->setText(key == Qt::Key_Return ? "Keyed" : "Not this");
        uitest::Key(edit, key);
        QCoreApplication::processEvents();  // the editor commits on a queued call
        EXPECT_EQ(m_tree.GetItemText(m_lab), expected);
        EXPECT_EQ(m_tree.GetEditControl(), nullptr);
    }
    // A tree made without TVS_EDITLABELS refuses to open an editor.
    QWidget host;
    CTreeCtrl fixed;
    fixed.Create(TVS_HASBUTTONS, &host);
    EXPECT_EQ(fixed.EditLabel(fixed.InsertItem("x")), nullptr);  // no TVS_EDITLABELS
}

TEST_F(TreeTest, DragAndDropIsMadeOfMouseEvents) {
    QWidget* vp = m_tree.GetViewport();
    // The selection is set before the counters are cleared, so only selections made by this test's
    // mouse input are counted.
    m_tree.SelectItem(m_office);
    m_tree.m_selByMouse = m_tree.m_selOther = 0;

    // Office onto the view Lab: it lands in Lab's folder, TCP/IP.
    QPoint from = LabelOf(m_office), over = LabelOf(m_lab);
    // Office is already selected, so the press changes nothing. A one-pixel move stays inside the
    // drag distance and starts no drag.
    uitest::Press(vp, from);
    EXPECT_EQ(m_tree.m_selByMouse, 0);          // already selected: no change
    uitest::MoveHeld(vp, from + QPoint(1, 0));  // within the drag distance: no drag yet
    EXPECT_TRUE(m_tree.m_log.empty());
    // The halfway move passes the drag distance. Over Lab the target becomes Lab's folder, TCP/IP,
    // which is highlighted, while the selection stays on Office.
    uitest::MoveHeld(vp, QPoint(over.x(), (from.y() + over.y()) / 2));
    uitest::MoveHeld(vp, over);
    EXPECT_EQ(m_tree.m_log, (std::vector<std::string>{"begin Office"}));
    EXPECT_TRUE(m_tree.HasCapture());
    EXPECT_EQ(m_tree.GetDropHilightItem(), m_tcp);
    EXPECT_EQ(m_tree.GetItemState(m_tcp, TVIS_DROPHILITED), TVIS_DROPHILITED);
    EXPECT_EQ(m_tree.GetSelectedItem(), m_office);  // moves with the button held select nothing
    EXPECT_EQ(m_tree.m_selByMouse, 0);
    EXPECT_EQ(m_tree.m_dragImageSeen.back(), "drag");
    // The dragged item is drawn as it shows in the tree: its label on the
    // list's background, an opaque window that needs no compositor.
    const QLabel* dragged = nullptr;
    // The drag image is looked for as a visible top-level QLabel holding a pixmap. Its corner must
    // be opaque and in the palette's Base colour.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(top); l && l->isVisible() && !l->pixmap().isNull())
            dragged = l;
    ASSERT_NE(dragged, nullptr);
    EXPECT_FALSE(dragged->testAttribute(Qt::WA_TranslucentBackground));
    const QImage image = dragged->pixmap().toImage();
    const QRgb corner = image.pixel(image.width() - 1, 0);
    EXPECT_EQ(qAlpha(corner), 255);
    EXPECT_EQ(QColor(corner), QApplication::palette().color(QPalette::Base));
    // The release moves Office into TCP/IP. The old handle is now stale, so the moved item is
    // found by name, and its data shows it was copied.
    uitest::Release(vp, over);
    EXPECT_EQ(m_tree.m_log.back(), "moved into TCP/IP");
    EXPECT_FALSE(m_tree.HasCapture());
    EXPECT_FALSE(CImageList::IsDragging());
    EXPECT_EQ(m_tree.GetDropHilightItem(), nullptr);
    HTREEITEM office = Find("Office");
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(m_tree.GetParentItem(office), m_tcp);
    EXPECT_EQ(m_tree.GetItemData(office), 102u);

    // The root cannot be dragged; a plain click selects by mouse.
    m_tree.m_log.clear();
    // A 40-pixel move passes the drag distance, but the root's drag is refused after logging. The
    // release then ends as a plain click that selects the root by mouse.
    QPoint root = LabelOf(m_root);
    uitest::Press(vp, root);
    uitest::MoveHeld(vp, root + QPoint(0, 40));
    uitest::Release(vp, root + QPoint(0, 40));
    EXPECT_EQ(m_tree.m_log, (std::vector<std::string>{"begin Views"}));
    EXPECT_EQ(m_tree.GetParentItem(m_tcp), m_root);
    EXPECT_EQ(m_tree.GetSelectedItem(), m_root);
    EXPECT_EQ(m_tree.m_selByMouse, 1);
    // Deleting the selected Office during the move may already have raised m_selOther, so the
    // check is relative to it.
    int before = m_tree.m_selOther;  // deleting the dragged, selected item moved the selection too
    m_tree.SelectItem(m_empty);
    EXPECT_EQ(m_tree.m_selOther, before + 1);
    EXPECT_EQ(m_tree.m_selByMouse, 1);
}

constexpr int IDC_TREE = 3803;

class CTreeDlg : public CDialog {
public:
    CTreeDlg() : CDialog(3707) {}
    CTreeCtrl* m_pTree = nullptr;
    std::vector<std::pair<UINT, UINT>> m_notes;  // code, action

protected:
    // The dialog takes ownership of the tree through AddControl, and m_pTree keeps a pointer to
    // it. One lambda, capturing its code, serves all five notifications. Only TVN_SELCHANGED
    // carries an action, so the others record 0. Setting the result to TRUE accepts an edited
    // label.
    void BuildTemplate() override {
        auto tree = std::make_unique<CTreeCtrl>();
        m_pTree = tree.get();
        QWidget* w = tree->Create(TVS_HASBUTTONS | TVS_EDITLABELS, GetWidget());
        w->setGeometry(0, 0, 200, 200);
        AddControl(IDC_TREE, std::move(tree), w);
        for (UINT code : {TVN_SELCHANGED, TVN_ENDLABELEDIT, NM_DBLCLK, NM_RCLICK, TVN_ITEMEXPANDED})
            MapNotify(code, IDC_TREE, [this, code](NMHDR* hdr, LRESULT* result) {
                UINT action =
                    code == TVN_SELCHANGED ? reinterpret_cast<NMTREEVIEW*>(hdr)->action : 0;
                m_notes.push_back({code, action});
                if (code == TVN_ENDLABELEDIT) *result = TRUE;
            });
    }
};

// A folder whose opening lists its children afresh, deleting the old ones,
// as a directory browser does.
class CRelistingTree : public CTreeCtrl {
public:
    int m_relists = 0;

protected:
    void OnItemExpanded(NMTREEVIEW* nm) override {
        // Collapsing does nothing. Each opening deletes the first child until none is left, then
        // adds one "fresh" child.
        if (nm->action != TVE_EXPAND) return;
        ++m_relists;
        while (HTREEITEM c = GetChildItem(nm->itemNew)) DeleteItem(c);
        InsertItem("fresh", nm->itemNew);
    }
};

// Selecting a child of a closed folder opens the folder first; the child
// that its listing deleted is neither selected nor looked at again.
TEST(TreeRelistTest, SelectingAChildThatTheFoldersOpeningDeletes) {
    // old exists only before folder first opens. SelectItem(old) has to open the folder, which
    // deletes old, so the call fails and other stays selected.
    QWidget host;
    host.resize(200, 200);
    CRelistingTree tree;
    tree.Create(TVS_HASBUTTONS, &host)->setGeometry(0, 0, 200, 200);
    HTREEITEM folder = tree.InsertItem("folder");
    HTREEITEM other = tree.InsertItem("other");
    HTREEITEM old = tree.InsertItem("old", folder);
    host.show();
    ASSERT_TRUE(tree.SelectItem(other));
    EXPECT_FALSE(tree.SelectItem(old));
    EXPECT_EQ(tree.m_relists, 1);
    EXPECT_TRUE(tree.GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetSelectedItem(), other);
    HTREEITEM fresh = tree.GetChildItem(folder);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(tree.GetItemText(fresh), "fresh");
    // The folder is already open, so selecting fresh does not relist it.
    ASSERT_TRUE(tree.SelectItem(fresh));
    EXPECT_EQ(tree.GetSelectedItem(), fresh);
    EXPECT_EQ(tree.m_relists, 1);  // open already
    // EnsureVisible of a child of a closed folder that relists: the same.
    tree.Expand(folder, TVE_COLLAPSE);
    // Opening the folder again relists it and deletes fresh, so EnsureVisible fails.
    EXPECT_FALSE(tree.EnsureVisible(fresh));
    EXPECT_EQ(tree.m_relists, 2);
}

// A handle outlives its item without ever naming another one: the
// allocator hands a freed item's memory to the next item at once.
TEST(TreeRelistTest, AStaleHandleNamesNoLaterItem) {
    // The set holds every handle given out across all 200 rounds, so any reuse fails the test. A
    // deleted handle must give empty text and make select and delete fail.
    QWidget host;
    CTreeCtrl tree;
    tree.Create(TVS_HASBUTTONS, &host);
    HTREEITEM keep = tree.InsertItem("keep");
    std::set<HTREEITEM> seen{keep};
    for (int i = 0; i < 200; ++i) {
        HTREEITEM gone = tree.InsertItem("gone", keep);
        ASSERT_TRUE(seen.insert(gone).second) << "a handle given out twice, round " << i;
        ASSERT_TRUE(tree.DeleteItem(gone));
        HTREEITEM fresh = tree.InsertItem("fresh", keep);
        ASSERT_TRUE(seen.insert(fresh).second) << "a handle given out twice, round " << i;
        EXPECT_EQ(tree.GetItemText(gone), "");
        EXPECT_FALSE(tree.SelectItem(gone));
        EXPECT_FALSE(tree.DeleteItem(gone));
        EXPECT_EQ(tree.GetItemText(fresh), "fresh");
        ASSERT_TRUE(tree.DeleteItem(fresh));
    }
    // After DeleteAllItems even keep's handle is stale.
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetItemText(keep), "");
}

class TreeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create());
        dlg.GetWidget()->resize(200, 200);
        dlg.GetWidget()->show();
    }
    // ui is declared before dlg, so it is built before the dialog and destroyed after it.
    CScriptedUiHooks ui;
    CTreeDlg dlg;
};

TEST_F(TreeDialogTest, NotificationsReachTheDialog) {
    CTreeCtrl* tree = dlg.m_pTree;
    HTREEITEM a = tree->InsertItem("a");
    HTREEITEM b = tree->InsertItem("b");
    tree->InsertItem("b1", b);
    dlg.m_notes.clear();
    QRect r;
    ASSERT_TRUE(tree->GetItemRect(b, &r, TRUE));
    uitest::Click(tree->GetViewport(), r.center());
    uitest::Mouse(tree->GetViewport(), QEvent::MouseButtonDblClick, r.center(), Qt::LeftButton,
                  Qt::LeftButton);
    uitest::Release(tree->GetViewport(), r.center());
    uitest::Press(tree->GetViewport(), r.center(), Qt::RightButton);
    tree->SelectItem(a);
    QLineEdit* e = tree->EditLabel(a);
    ASSERT_NE(e, nullptr);
    e->setText("renamed");
    tree->EndEditLabelNow(FALSE);
    using N = std::pair<UINT, UINT>;
    // The click selects b by mouse. The double-click reports NM_DBLCLK and then opens b, which has
    // the child b1. The right press reports only NM_RCLICK. SelectItem(a) gives TVC_UNKNOWN, and
    // the ended edit is accepted by the dialog's TRUE result.
    EXPECT_EQ(dlg.m_notes, (std::vector<N>{{TVN_SELCHANGED, TVC_BYMOUSE},
                                           {NM_DBLCLK, 0},
                                           {TVN_ITEMEXPANDED, 0},
                                           {NM_RCLICK, 0},
                                           {TVN_SELCHANGED, TVC_UNKNOWN},
                                           {TVN_ENDLABELEDIT, 0}}));
    EXPECT_EQ(tree->GetItemText(a), "renamed");
    EXPECT_EQ(tree->GetSelectedItem(), a);  // the right click selected nothing itself
}

// Focus on a tree without a selection gives it a current item but selects
// nothing; a click on that item then selects it, once.
TEST_F(TreeDialogTest, FocusAloneSelectsNothing) {
    // The focus event is sent explicitly as well as set, and queued work is run, before checking
    // that nothing got selected.
    CTreeCtrl* tree = dlg.m_pTree;
    HTREEITEM a = tree->InsertItem("a");
    tree->InsertItem("b");
    dlg.m_notes.clear();
    tree->GetWidget()->setFocus(Qt::TabFocusReason);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(tree->GetWidget(), &focus);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(tree->GetItemState(a, TVIS_SELECTED), 0u);
    EXPECT_TRUE(dlg.m_notes.empty());

    QRect r;
    ASSERT_TRUE(tree->GetItemRect(a, &r, TRUE));
    uitest::Click(tree->GetViewport(), r.center());
    EXPECT_EQ(tree->GetSelectedItem(), a);
    using N = std::pair<UINT, UINT>;
    // The click selects a by mouse, and a single notification follows. Clearing the selection with
    // null adds one more.
    EXPECT_EQ(dlg.m_notes, (std::vector<N>{{TVN_SELCHANGED, TVC_BYMOUSE}}));
    tree->SelectItem(nullptr);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(dlg.m_notes.size(), 2u);
}

}  // namespace
