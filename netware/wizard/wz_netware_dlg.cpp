/*
 * Builds the wizard page's layout of radio buttons, two trees and buttons, and passes every
 * command, notification, key, context menu and drag on to CWzNetwareModel through Run. CWzNwTree
 * is a tree control that sends its mouse and key events back to the page, which makes it a friend
 * so the tree can read m_bDragging. OnInitDialog relies on BuildTemplate having set m_pObjects and
 * m_pPorts. It wraps each tree in a CTreeCtrlBrowseSink and hands those to the model before the
 * model's own setup runs. A drag begins in BeginDrag, DragMove tracks the port tree's item under
 * the cursor, and DragEnd makes one OnDrop call.
 */
#include "netware/wizard/wz_netware_dlg.h"

#include "netware/wizard/nw_wizard_images.h"
#include "platform/ui/bars/menu.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_nwwizard.h"
#include "res/string_table.h"

using M = CWzNetwareModel;

namespace {
// Command id of the context menu's create entry; the constructor maps it to the same handler as
// the Create button.
constexpr UINT kCreateCommand = 5007;
}  // namespace

// A tree of the page: its drags, moves, release and keys go to the page.
class CWzNwTree : public CTreeCtrl {
public:
    // Keeps only a reference to the page, so the page has to outlive the tree.
    explicit CWzNwTree(CWzNetwareDlg& page) : m_page(page) {}

protected:
    // The page decides whether a drag really starts; the model may refuse it, and then m_bDragging
    // stays false.
    void OnBeginDrag(NMTREEVIEW* nm) override {
        CTreeCtrl::OnBeginDrag(nm);
        m_page.BeginDrag(this, nm->itemNew);
    }
    // Moves are passed on only while a drag is active, so the page can update the drop target
    // under the cursor.
    void OnMouseMove(UINT nFlags, QPoint point) override {
        if (m_page.m_bDragging) m_page.DragMove(this, point);
        CTreeCtrl::OnMouseMove(nFlags, point);
    }
    // The release ends the page's drag before the base handling, since the source tree holds the
    // mouse capture.
    void OnLButtonUp(UINT nFlags, QPoint point) override {
        if (m_page.m_bDragging) m_page.DragEnd(this, point);
        CTreeCtrl::OnLButtonUp(nFlags, point);
    }
    // Base handling runs first; the page then selects the item under the point and opens its menu.
    void OnRButtonDown(UINT nFlags, QPoint point) override {
        CTreeCtrl::OnRButtonDown(nFlags, point);
        m_page.OnTreeMenu(this, point);
    }
    void OnContextMenu(QPoint point) override { m_page.OnTreeMenu(this, point); }
    // Base handling runs first, so the page acts on the selection as the key left it.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        m_page.OnKey(this, nChar);
    }

private:
    CWzNetwareDlg& m_page;
};

// Each handler reads the trees' selection at the moment it fires and calls the model through Run.
CWzNetwareDlg::CWzNetwareDlg() {
    SetCaption("Configure NetWare Settings");
    BindControls(&m_model.m_ctl);
    MapCommand(M::IDC_NDS, [this] { Run([this] { m_model.OnNds(); }); });
    MapCommand(M::IDC_BINDERY, [this] { Run([this] { m_model.OnBindery(); }); });
    // Assign acts like a drop from the object tree: the selected object is dragged and the port
    // tree's selection is the target. The item the model adds is then selected.
    MapCommand(M::IDC_ASSIGN, [this] {
        Run([this] {
            void* added =
                m_model.OnDrop(m_pObjects->GetSelectedItem(), true, m_pPorts->GetSelectedItem());
            if (added) m_pPorts->SelectItem(added);
        });
    });
    // The button checks server access. The Delete key in OnKey passes false instead.
    MapCommand(M::IDC_REMOVE,
               [this] { Run([this] { m_model.OnRemove(m_pPorts->GetSelectedItem(), true); }); });
    // One lambda serves both the Create button and the context menu's entry, so both act on the
    // object tree's selection.
    auto create = [this] {
        Run([this] {
            if (void* added = m_model.OnCreate(m_pObjects->GetSelectedItem()))
                m_pObjects->SelectItem(added);
        });
    };
    MapCommand(M::IDC_CREATE, create);
    MapCommand(kCreateCommand, create);
    MapCommand(M::IDC_EDIT_NAME, [this] {
        Run([this] { m_model.OnEditPrintServerName(m_pPorts->GetSelectedItem()); });
    });
    // Only an expansion triggers relisting; collapsing does nothing. The model also ignores top
    // items and items without children.
    MapNotify(TVN_ITEMEXPANDED, M::IDC_OBJECT_TREE, [this](NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        if (nm->action == TVE_EXPAND) Run([&] { m_model.OnObjectExpanded(nm->itemNew); });
    });
    // The model uses the new port selection to enable or disable the Edit Print Server Name
    // button.
    MapNotify(TVN_SELCHANGED, M::IDC_PORT_TREE, [this](NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        Run([&] { m_model.OnPortSelection(nm->itemNew); });
    });
    // A double-click edits the name only when the selected item is the port tree's root; the model
    // returns for any other item.
    MapNotify(NM_DBLCLK, M::IDC_PORT_TREE, [this](NMHDR*, LRESULT*) {
        Run([this] { m_model.OnEditPrintServerName(m_pPorts->GetSelectedItem()); });
    });
}

CWzNetwareDlg::~CWzNetwareDlg() = default;

CTreeCtrl* CWzNetwareDlg::GetObjectTree() const {
    return m_pObjects;
}
CTreeCtrl* CWzNetwareDlg::GetPortTree() const {
    return m_pPorts;
}

// The single path from the page to the model; each handler wraps its call in RunModel.
void CWzNetwareDlg::Run(const std::function<void()>& step) {
    RunModel(step);
}

// Rows go top to bottom: the instructions, the two mode radios, a pair of columns holding the
// trees with the Assign and Remove buttons, and then the Create and Edit buttons.
void CWzNetwareDlg::BuildTemplate() {
    CDialogRows rows(*this);
    // Measured with its longest instructions, so the wizard is sized for them.
    rows.AddText(M::IDC_INSTRUCTIONS,
                 LoadString(IDS_WZNW_NDS_INSTRUCTIONS).value_or(std::string()));
    // Alt+N and Alt+B are the wizard's Next and Back.
    rows.AddRadio(M::IDC_NDS, "N&DS");
    rows.AddRadio(M::IDC_BINDERY, "B&indery");
    // The pair carries the >> and << buttons and gives a left and a right side, which get the
    // object tree and the port tree.
    CDialogRows::Pair pair = rows.AddPair({{M::IDC_ASSIGN, "&>>"}, {M::IDC_REMOVE, "&<<"}});
    // Creates a tree bound to this page and stores its raw pointer in out before the unique_ptr
    // moves into the row, so the page can still reach the control afterwards.
    auto addTree = [&](CDialogRows& side, int id, int labelId, const std::string& label,
                       CWzNwTree*& out) {
        auto tree = std::make_unique<CWzNwTree>(*this);
        out = tree.get();
        QWidget* w = tree->Create(
            TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, GetWidget());
        // The minimums are in dialog units (100 high, 120 wide), so they scale with the dialog
        // font.
        w->setMinimumHeight(DluToPixelsY(100));
        w->setMinimumWidth(DluToPixelsX(120));  // deep contexts stay readable
        side.AddRowAbove(std::move(tree), id, label, w, labelId);
    };
    addTree(pair.left, M::IDC_OBJECT_TREE, M::IDC_LEFT_LABEL,
            "&Available Printer Objects:", m_pObjects);
    addTree(pair.right, M::IDC_PORT_TREE, M::IDC_RIGHT_LABEL, "&Print Server:", m_pPorts);
    rows.AddButtons({{M::IDC_CREATE, "&Create New Printer Object"},
                     {M::IDC_EDIT_NAME, "&Edit Print Server Name"}});
}

// A failed image load only shows a message; the trees are still set up, just without icons.
// PushControls comes after the model's setup, so it sees the enable, text and radio states that
// setup chose.
BOOL CWzNetwareDlg::OnInitDialog() {
    CWzNetwarePageBase::OnInitDialog();
    CWaitCursor wait;
    if (LoadNwWizardImages(m_images)) {
        m_pObjects->SetImageList(&m_images, TVSIL_NORMAL);
        m_pPorts->SetImageList(&m_images, TVSIL_NORMAL);
    } else {
        AfxMessageBox("Internal error", MB_OK | MB_ICONERROR);
    }
    m_pObjectSink = std::make_unique<CTreeCtrlBrowseSink>(*m_pObjects);
    m_pPortSink = std::make_unique<CTreeCtrlBrowseSink>(*m_pPorts);
    m_model.SetTrees(m_pObjectSink.get(), m_pPortSink.get());
    m_model.OnInitDialog();
    PushControls();
    return TRUE;
}

// Dragging from the object tree needs only a non-empty tree. Dragging from the port tree needs a
// printer or queue item. The drag image is optional, but the capture is always taken so the
// release comes back to the source tree.
void CWzNetwareDlg::BeginDrag(CWzNwTree* source, void* item) {
    const bool fromObjects = source == m_pObjects;
    if (fromObjects ? !m_model.CanDragFromObjects() : !m_model.CanDragFromPorts(item)) return;
    m_pDragged = item;
    m_bFromObjects = fromObjects;
    m_bDragging = true;
    m_pDropTarget = nullptr;
    m_pDragImage.reset(source->CreateDragImage(item));
    if (m_pDragImage) {
        m_pDragImage->BeginDrag(0, QPoint(-5, -5));
        CImageList::DragEnter(source, QPoint(0, 0));
    }
    source->SetCapture();
}

// The point is in the source viewport's coordinates. It goes to global coordinates and then into
// the port viewport, and only a point inside that viewport gets a target. Outside it the target is
// null, and releasing a port-tree item there removes it.
void CWzNetwareDlg::DragMove(CWzNwTree* source, QPoint point) {
    if (m_pDragImage) CImageList::DragMove(point);
    // The held button keeps the mouse on the source tree: find the port
    // tree's item under the same spot.
    const QPoint global = source->GetViewport()->mapToGlobal(point);
    const QPoint local = m_pPorts->GetViewport()->mapFromGlobal(global);
    m_pDropTarget =
        m_pPorts->GetViewport()->rect().contains(local) ? m_pPorts->HitTest(local) : nullptr;
    m_pPorts->SelectDropTarget(m_pDropTarget);
}

// DragMove runs first so the target matches the release point. The drag state is copied and
// cleared before the model call, so the page is idle again whatever OnDrop does.
void CWzNetwareDlg::DragEnd(CWzNwTree* source, QPoint point) {
    DragMove(source, point);
    if (m_pDragImage) {
        CImageList::DragLeave(source);
        CImageList::EndDrag();
        m_pDragImage.reset();
    }
    source->ReleaseCapture();
    m_bDragging = false;
    m_pPorts->SelectDropTarget(nullptr);
    void* dragged = m_pDragged;
    void* target = m_pDropTarget;
    m_pDragged = m_pDropTarget = nullptr;
    Run([&] {
        if (void* added = m_model.OnDrop(dragged, m_bFromObjects, target)) {
            m_pPorts->SelectItem(added);
        }
    });
}

void CWzNetwareDlg::OnTreeMenu(CWzNwTree* tree, QPoint point) {
    // Either tree: its item under the cursor is selected (the port tree's
    // selection then sets the Edit button), and the page's one menu opens.
    if (void* item = tree->HitTest(point)) tree->SelectItem(item);
    // Menu 4642: its first popup holds "Create Printer/Queue", which acts on
    // the object tree's selection as the button does.
    CMenu menu;
    // The menu is built here with one popup. Its command goes to this page, which maps
    // kCreateCommand to the create handler.
    menu.LoadMenu({{"Create", {{kCreateCommand, "Create Printer/Queue"}}}});
    // The point is relative to the tree's viewport, and the popup needs screen coordinates.
    const QPoint at = tree->GetViewport()->mapToGlobal(point);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

// Delete in the port tree marks a change and removes the selection without the access check.
// Insert in the object tree creates under the selection. Every other key and tree is ignored.
void CWzNetwareDlg::OnKey(CWzNwTree* tree, UINT key) {
    if (tree == m_pPorts && key == VK_DELETE) {
        m_model.SetChanged();
        Run([this] { m_model.OnRemove(m_pPorts->GetSelectedItem(), false); });
    } else if (tree == m_pObjects && key == VK_INSERT) {
        Run([this] {
            if (void* added = m_model.OnObjectInsert(m_pObjects->GetSelectedItem()))
                m_pObjects->SelectItem(added);
        });
    }
}

// The model checks the port tree and collects the assignments. A false result returns -1, which
// keeps the wizard on this page.
LRESULT CWzNetwareDlg::OnWizardNext() {
    bool next = false;
    RunModel([&] { next = m_model.OnWizardNext(); });
    if (!next) return -1;
    return CWzNetwarePageBase::OnWizardNext();
}

// Back always leaves the page; the model first resets it to the mode choice.
LRESULT CWzNetwareDlg::OnWizardBack() {
    RunModel([this] { m_model.OnWizardBack(); });
    return CWzNetwarePageBase::OnWizardBack();
}
