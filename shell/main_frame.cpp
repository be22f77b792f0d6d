/*
 * Builds the main window, with menu and tool bands, a status bar and a splitter holding the view
 * tree and the device list, and routes commands and shell messages between these and
 * CAppViewManager. Menu, toolbar and shortcut actions post WM_COMMAND to this frame; WindowProc
 * passes them to OnCommand, which first asks GetCommandUpdate whether the command is enabled for
 * the current FrameState. A search runs from UM_SEARCHSTARTED until UM_SEARCHDONE or
 * UM_SEARCHSTOPPED and locks the status bar meanwhile. Window rectangle, band order, splitter
 * width and flags are read from the profile by Create and InitViews, which uses the views Create
 * makes, and written back in OnClose.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "access/print_server.h"
#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/string_ids.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/app_settings.h"
#include "shell/app_view_manager.h"
#include "shell/frame_tables.h"
#include "shell/instance_probe.h"
#include "shell/left_view.h"
#include "shell/lockable_status_bar.h"
#include "shell/search_animation.h"
#include "shell/shell_images.h"
#include "shell/shell_messages.h"
#include "shell/shell_text.h"
#include "shell/view_node.h"
#include "shell/zedra32_view.h"

namespace {

constexpr const char* kBarsSection = "General\\ControlBars\\Bar";
constexpr int kComboId = 1001;

// Forwards the close to CMainFrame::OnClose, which saves the layout, and always lets the window
// close.
class CFrameWindow : public QMainWindow {
public:
    explicit CFrameWindow(CMainFrame& frame) : m_frame(frame) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        m_frame.OnClose();
        event->accept();
    }

private:
    CMainFrame& m_frame;
};

// Any style other than icon, small icon and list counts as details; SetListStyle maps the other
// way.
UINT StyleCommand(DWORD listStyle) {
    switch (listStyle & LVS_TYPEMASK) {
        case LVS_ICON:
            return ID_VIEW_LARGEICON;
        case LVS_SMALLICON:
            return ID_VIEW_SMALLICON;
        case LVS_LIST:
            return ID_VIEW_LIST;
        default:
            return ID_VIEW_DETAILS;
    }
}

}  // namespace

// Without stored values the window is 620 by 440, centred on the primary screen: on 1920 by 1080,
// cx 960 and cy 540 give left 650, top 320, right 1270, bottom 760. A 1024 by 768 desktop is
// assumed when no screen is found.
QRect ReadStoredFrameRect() {
    QRect desktop(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->geometry();
    CAppProfile& p = AfxGetAppProfile();
    const int cx = desktop.width() / 2, cy = desktop.height() / 2;
    const int left = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Left", cx - 310));
    const int top = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Top", cy - 220));
    const int right = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Right", cx + 310));
    const int bottom = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Bottom", cy + 220));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    // The list and tree are destroyed before the window that holds their widgets.
    m_pList.reset();
    m_pTree.reset();
    delete m_pWindow;
}

BOOL CMainFrame::Create() {
    m_pWindow = new CFrameWindow(*this);
    m_pWindow->setWindowTitle(QString::fromStdString(ShellText(IDS_MAINFRAME_TITLE)));
    m_pWindow->setWindowIcon(StatusWindowIcon(128));
    AttachWidget(m_pWindow, 0, nullptr);

    // Fills m_actions and m_bars, which the command updates, OnMultiSelect and the bar commands
    // look up.
    BuildBands();

    m_pStatus = new CLockableStatusBar(m_pWindow);
    m_pStatus->SetPaneText(1, ShellText(IDS_PANE_COUNT_INITIAL));
    m_pStatus->SetPaneText(2, ShellText(IDS_PANE_PROTOCOL_UNKNOWN));
    m_pStatus->SetPaneText(3, ShellText(IDS_PANE_VIEW_INITIAL));
    m_pStatus->SetPaneText(4, ShellText(IDS_PANE_FILTER));
    // The filter pane stays hidden until UpdatePanes finds a filter column.
    m_pStatus->ShowPane(4, false);
    m_pWindow->setStatusBar(m_pStatus);

    m_pSplitter = new QSplitter(Qt::Horizontal, m_pWindow);
    m_pTree = std::make_unique<CLeftView>();
    m_pList = std::make_unique<CZedra32View>();
    QWidget* tree = m_pTree->Create(m_pSplitter, GetSafeHwnd());
    QWidget* list = m_pList->Create(m_pSplitter, GetSafeHwnd());
    m_pSplitter->addWidget(tree);
    m_pSplitter->addWidget(list);
    // Only the list grows when the window is resized.
    m_pSplitter->setStretchFactor(1, 1);
    // A hidden tree is a pane of no width: its bar stays at the left edge,
    // so the user can drag the tree out again.
    m_pSplitter->setCollapsible(0, true);
    m_pSplitter->setCollapsible(1, false);
    // Reports only a change between a zero-width tree and a visible one; SendMessage updates
    // m_bTreeShown and the menu check at once through UM_TREEPANESHOWN.
    QObject::connect(m_pSplitter, &QSplitter::splitterMoved, m_pSplitter, [this](int pos, int) {
        const bool shown = pos > 0;
        if (shown == m_bPaneShown) return;
        m_bPaneShown = shown;
        SendMessage(GetSafeHwnd(), UM_TREEPANESHOWN, shown ? 1 : 0);
    });
    m_pWindow->setCentralWidget(m_pSplitter);

    const QRect stored = ReadStoredFrameRect();
    // A stored rectangle smaller than 200 by 150 is enlarged to that size.
    m_pWindow->setGeometry(stored.left(), stored.top(), std::max(200, stored.width()),
                           std::max(150, stored.height()));

    m_pIdle = new QTimer(m_pWindow);
    m_pIdle->setInterval(250);
    QObject::connect(m_pIdle, &QTimer::timeout, m_pWindow, [this] { UpdateCommandUI(); });
    // Every 250 ms the enabled and checked states of all actions are refreshed.
    m_pIdle->start();
    return TRUE;
}

void CMainFrame::BuildBands() {
    const HWND self = GetSafeHwnd();
    // Each button keeps its command id as data and posts WM_COMMAND when triggered, so the command
    // runs later through WindowProc and OnCommand.
    auto addAction = [this, self](QToolBar* bar, UINT id) {
        QAction* action = bar->addAction(CommandIcon(id), QString());
        action->setData(id);
        if (IsCheckButton(id)) action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, bar,
                         [self, id] { PostMessage(self, WM_COMMAND, id); });
        // One id can be stored twice, as menu entry and toolbar button; OnMultiSelect walks all of
        // them with equal_range.
        m_actions.emplace(id, action);
    };

    // Menu bar band.
    auto* menuBand = new QToolBar(m_pWindow);
    menuBand->setObjectName(QStringLiteral("bar128"));
    menuBand->setMovable(false);
    auto* menuBar = new QMenuBar(menuBand);
    for (const MenuItem& top : MenuTable(kMenuMain)) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(top.text));
        FillMenu(menu, top.children, self);
        // Each menu refreshes its entries just before it opens instead of waiting for the timer.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateCommandUI(); });
        // Only the direct entries of each top menu are registered, skipping id 0; the range test
        // takes every id from ID_VIEW_SMALLICON to ID_VIEW_DETAILS as a style command.
        for (QAction* action : menu->actions()) {
            const UINT id = action->data().toUInt();
            if (!id) continue;
            if (IsCheckButton(id) || id == ID_VIEW_TOOLS_BAR || id == ID_VIEW_VIEW_SELECT_BAR ||
                (id >= ID_VIEW_SMALLICON && id <= ID_VIEW_DETAILS))
                action->setCheckable(true);
            m_actions.emplace(id, action);
        }
    }
    menuBand->addWidget(menuBar);
    m_bars[kBarMenu] = menuBand;

    auto* animationBand = new QToolBar(m_pWindow);
    animationBand->setObjectName(QStringLiteral("bar155"));
    m_pAnimation = new CSearchAnimation(animationBand);
    animationBand->addWidget(m_pAnimation);
    m_bars[kBarAnimation] = animationBand;

    auto* viewBar = new QToolBar(m_pWindow);
    viewBar->setObjectName(QStringLiteral("bar154"));
    viewBar->setIconSize(QSize(17, 17));
    for (UINT id : ToolBarTable(kBarViewSelect)) {
        // In this table ID_VIEW_COMBO_PLACE marks where the view combo goes and 0 a separator.
        if (id == ID_VIEW_COMBO_PLACE) {
            m_pCombo = new QComboBox(viewBar);
            m_pCombo->setObjectName(QStringLiteral("combo%1").arg(kComboId));
            m_pCombo->setFixedWidth(150);
            m_pCombo->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
            QObject::connect(m_pCombo, QOverload<int>::of(&QComboBox::activated), m_pCombo,
                             [this](int index) { OnComboActivated(index); });
            viewBar->addWidget(m_pCombo);
        } else if (id) {
            addAction(viewBar, id);
        } else {
            viewBar->addSeparator();
        }
    }
    m_bars[kBarViewSelect] = viewBar;

    auto* toolsBar = new QToolBar(m_pWindow);
    toolsBar->setObjectName(QStringLiteral("bar129"));
    toolsBar->setIconSize(QSize(17, 17));
    for (UINT id : ToolBarTable(kBarTools)) {
        if (id)
            addAction(toolsBar, id);
        else
            toolsBar->addSeparator();
    }
    m_bars[kBarTools] = toolsBar;

    // Shortcuts live on the window, so they work wherever the focus is.
    for (const Accelerator& acc : AcceleratorTable()) {
        // Shortcuts post commands as buttons do, so a disabled command's shortcut is still refused
        // by OnCommand.
        auto* action = new QAction(m_pWindow);
        action->setShortcut(QKeySequence(QString::fromUtf8(acc.keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        const UINT id = acc.id;
        QObject::connect(action, &QAction::triggered, m_pWindow,
                         [self, id] { PostMessage(self, WM_COMMAND, id); });
        m_pWindow->addAction(action);
    }

    std::vector<BandEntry> stored;
    CAppProfile& p = AfxGetAppProfile();
    // Reads four band slots; missing values give id 0, width 32767 and style 0, and ResolveBands
    // yields the order the bands are added in.
    for (int position = 0; position < 4; ++position) {
        const std::string section = kBarsSection + std::to_string(position);
        stored.push_back({p.GetProfileInt(section.c_str(), "ID", 0),
                          static_cast<int>(p.GetProfileInt(section.c_str(), "Width", 32767)),
                          p.GetProfileInt(section.c_str(), "Style", 0)});
    }
    bool first = true;
    for (const BandEntry& band : ResolveBands(stored)) {
        QToolBar* bar = m_bars[band.id];
        bar->setProperty("bandStyle", band.style);
        // Style 33 starts a new row for any band but the first.
        if (!first && band.style == 33) m_pWindow->addToolBarBreak();
        m_pWindow->addToolBar(Qt::TopToolBarArea, bar);
        first = false;
    }
}

int CMainFrame::GetTreeWidth() const {
    const QList<int> sizes = m_pSplitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.front();
}

QToolBar* CMainFrame::GetBar(UINT barId) const {
    const auto it = m_bars.find(barId);
    return it == m_bars.end() ? nullptr : it->second;
}

QAction* CMainFrame::GetAction(UINT id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::InitViews(CAppViewManager* manager) {
    m_pManager = manager;
    m_pList->SetViewManager(manager);
    m_pTree->SetViewManager(manager);
    FillViewCombo();
    CAppProfile& p = AfxGetAppProfile();
    const FrameFlags flags = DecodeFrameFlags(p.GetProfileInt(kSectionGeneral, "Flags", 0));
    m_bByPrinter = flags.byPrinter;
    manager->SetViewByPrinter(m_bByPrinter);
    m_bTreeShown = flags.treeShown;
    // The list always starts in single selection, whatever the stored flags say.
    OnMultiSelect(FALSE);
    m_nTreeWidth = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Splitter", 150));
    // A stored width of 0 means a hidden tree; the width is read before ShowTree, which sizes the
    // splitter from it.
    if (m_nTreeWidth == 0) m_bTreeShown = FALSE;
    ShowTree(m_bTreeShown);
    SetListStyle(flags.listStyle);
    m_bRefreshAlways = p.GetProfileInt(kSectionGeneral, "RefreshAlways", 0) ? TRUE : FALSE;
    m_pTree->SetRefreshAlways(m_bRefreshAlways);
    UpdatePanes();
}

void CMainFrame::FillViewCombo() {
    if (!m_pCombo || !m_pManager) return;
    // The counter makes OnComboActivated ignore activations while the items are replaced.
    ++m_nFillingCombo;
    m_pCombo->clear();
    for (CViewNode* view : m_pManager->GetViews())
        m_pCombo->addItem(QString::fromStdString(view->GetName()),
                          QVariant::fromValue(static_cast<void*>(view)));
    // The last item carries a null node and stands for creating a new view.
    m_pCombo->addItem(QString::fromStdString(ShellText(IDS_CREATE_NEW_VIEW_ITEM)),
                      QVariant::fromValue(static_cast<void*>(nullptr)));
    m_pCombo->setCurrentText(QString::fromStdString(m_pManager->GetCurrentViewName()));
    --m_nFillingCombo;
}

void CMainFrame::OnComboActivated(int index) {
    if (m_nFillingCombo || index < 0) return;
    auto* node = static_cast<CViewNode*>(m_pCombo->itemData(index).value<void*>());
    if (!node) {
        PostMessage(GetSafeHwnd(), WM_COMMAND, ID_VIEW_CREATE_NEW);
        return;
    }
    m_pTree->SelectTreeItem(node);
    // SelectTreeItem runs under the tree's guard and opens nothing, so the open command is posted
    // here.
    PostMessage(GetSafeHwnd(), WM_COMMAND, m_bRefreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN);
}

void CMainFrame::UpdatePanes() {
    CViewNode* view = m_pManager ? m_pManager->GetCurrentView() : nullptr;
    char count[64];
    // The first %i in the count text is replaced by the row count; a text without %i is shown
    // unchanged.
    std::snprintf(count, sizeof count, "%i", m_pList->GetItemCount());
    std::string countText = ShellText(IDS_PANE_COUNT);
    const size_t at = countText.find("%i");
    if (at != std::string::npos) countText.replace(at, 2, count);
    m_pStatus->SetPaneText(1, countText);
    // Without a current view only the count pane is updated.
    if (!view) return;
    UINT protocol = 0;
    // View types 6 to 9 name a protocol; any other type shows the unknown protocol text.
    switch (view->GetType()) {
        case 6:
            protocol = IDS_PANE_PROTOCOL_TCPIP;
            break;
        case 7:
            protocol = IDS_PANE_PROTOCOL_NETWARE;
            break;
        case 8:
            protocol = IDS_PANE_PROTOCOL_SERIAL;
            break;
        case 9:
            protocol = IDS_PANE_PROTOCOL_IPX;
            break;
    }
    m_pStatus->SetPaneText(2, protocol ? ShellText(IDS_PANE_PROTOCOL) + ShellText(protocol)
                                       : ShellText(IDS_PANE_PROTOCOL_UNKNOWN));
    m_pStatus->SetPaneText(3, ShellText(IDS_PANE_VIEW) + view->GetName());
    m_pStatus->ShowPane(4, m_pManager->GetFilterColumn() != COLUMN_NONE);
}

FrameState CMainFrame::GetFrameState() const {
    FrameState s;
    QWidget* focus = QApplication::focusWidget();
    QWidget* list = m_pList ? m_pList->GetWidget() : nullptr;
    // Focus on a child of the list, such as its header, counts as list focus.
    s.listHasFocus = focus && list && (focus == list || list->isAncestorOf(focus));
    // GetFocusedItem returns the first selected row, or -1 when none is.
    s.rowFocused = m_pList && m_pList->GetFocusedItem() >= 0;
    s.multiSelect = m_bMultiSelect;
    s.searching = m_bSearching;
    CViewNode* view = m_pManager ? m_pManager->GetCurrentView() : nullptr;
    s.hasCurrentView = view != nullptr;
    s.viewType = view ? view->GetType() : 0;
    s.treeShown = m_bTreeShown;
    s.byPrinter = m_bByPrinter;
    s.toolsBarVisible = GetBar(kBarTools) && !GetBar(kBarTools)->isHidden();
    s.viewSelectBarVisible = GetBar(kBarViewSelect) && !GetBar(kBarViewSelect)->isHidden();
    s.listStyle = m_pList ? StyleCommand(m_pList->GetStyle()) : ID_VIEW_DETAILS;
    return s;
}

void CMainFrame::UpdateCommandUI() {
    const FrameState state = GetFrameState();
    for (const auto& [id, action] : m_actions) {
        const CommandUpdate u = GetCommandUpdate(id, state);
        // Commands GetCommandUpdate does not handle keep their state; checked is set only on
        // checkable actions.
        if (!u.handled) continue;
        action->setEnabled(u.enabled);
        if (action->isCheckable()) action->setChecked(u.checked);
    }
}

void CMainFrame::SetListStyle(UINT command) {
    // Any other command, ID_VIEW_DETAILS included, gives the report style.
    DWORD style = LVS_REPORT;
    switch (command) {
        case ID_VIEW_SMALLICON:
            style = LVS_SMALLICON;
            break;
        case ID_VIEW_LARGEICON:
            style = LVS_ICON;
            break;
        case ID_VIEW_LIST:
            style = LVS_LIST;
            break;
        default:
            break;
    }
    m_pList->ModifyStyle(LVS_TYPEMASK, style);
}

void CMainFrame::ShowTree(BOOL show) {
    m_bTreeShown = show;
    // Kept in step so the splitterMoved handler reports only a later change.
    m_bPaneShown = show != FALSE;
    // The splitter counts as at least 240 wide, a shown tree gets at least 140 and the list at
    // least 100: with 600 and a remembered width of 150, the sizes become 150 and 450.
    const int total = std::max(240, m_pSplitter->width());
    if (show) {
        const int width = std::max(m_nTreeWidth, 140);
        m_pSplitter->setSizes({width, std::max(100, total - width)});
    } else {
        // The width is remembered before collapsing so showing the tree restores it; a zero width
        // keeps the earlier value.
        if (const int width = GetTreeWidth(); width > 0) m_nTreeWidth = width;
        m_pSplitter->setSizes({0, total});
    }
    if (QAction* a = GetAction(ID_VIEW_SHOW_TREE)) a->setChecked(show);
}

void CMainFrame::OnMultiSelect(BOOL on) {
    m_bMultiSelect = on;
    // Swaps only the tool bar's buttons, configuration in single selection and multi-configuration
    // in multi selection; menu entries keep their visibility.
    for (auto [it, end] = m_actions.equal_range(ID_DEVICE_CONFIGURATION); it != end; ++it)
        if (it->second->parent() == GetBar(kBarTools)) it->second->setVisible(!on);
    for (auto [it, end] = m_actions.equal_range(ID_DEVICE_MULTI_CONFIG); it != end; ++it)
        if (it->second->parent() == GetBar(kBarTools)) it->second->setVisible(on);
    m_pList->SetCheckBoxMode(on);
}

void CMainFrame::OnViewByPrinter() {
    if (!m_pManager) return;
    m_bByPrinter = !m_bByPrinter;
    m_pManager->SetViewByPrinter(m_bByPrinter);
    // When printer view is turned on and there are no printer columns, the user may open the
    // customisation at once.
    if (m_bByPrinter && !m_pManager->HasPrinterColumns() &&
        AfxMessageBox(IDS_NO_PRINTER_COLUMNS, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pManager->CustomizeView(4);
}

void CMainFrame::OnDeleteNode() {
    CViewNode* node = m_pTree->GetSelectedNode();
    if (!node || !m_pManager || !node->GetParent()) return;
    if (node == m_pManager->GetCurrentView()) {
        // The current view cannot be deleted. The combo holds the views plus the create-new item,
        // so a count above 2 means another view exists; with one view the count is 2 and the
        // last-view message appears.
        AfxMessageBox(m_pCombo->count() > 2 ? IDS_VIEW_OPEN_NO_DELETE : IDS_LAST_VIEW_NO_DELETE,
                      MB_OK);
        return;
    }
    const std::string prompt =
        FormatText(ShellText(IDS_DELETE_NODE_PROMPT),
                   {ShellText(node->IsFolder() ? IDS_WORD_GROUP : IDS_WORD_VIEW), node->GetName()});
    if (AfxMessageBox(prompt, MB_YESNO | MB_ICONQUESTION) == IDYES) m_pManager->DeleteNode(node);
    // Posted whether or not the user confirmed, so the tree and combo are rebuilt around the
    // current view.
    PostMessage(GetSafeHwnd(), UM_VIEWSCHANGED,
                reinterpret_cast<WPARAM>(m_pManager->GetCurrentView()));
}

BOOL CMainFrame::OnCommand(UINT id) {
    // Disabled commands do nothing, whoever sends them.
    const CommandUpdate rule = GetCommandUpdate(id, GetFrameState());
    // A disabled command counts as handled, so it never reaches m_appCommand.
    if (rule.handled && !rule.enabled) return TRUE;
    switch (id) {
        case ID_VIEW_SHOW_TREE:
            ShowTree(!m_bTreeShown);
            return TRUE;
        case ID_VIEW_BY_PRINTER:
            OnViewByPrinter();
            return TRUE;
        case ID_VIEW_MULTI_SELECT:
            OnMultiSelect(!m_bMultiSelect);
            return TRUE;
        case ID_VIEW_LEAVE_MULTI_SELECT:
            OnMultiSelect(FALSE);
            return TRUE;
        case ID_VIEW_NEXT_PANE: {
            QWidget* tree = m_pTree->GetWidget();
            // Focus goes to the list when the tree has it or is hidden, otherwise to the tree.
            if (tree->hasFocus() || !m_bTreeShown)
                m_pList->SetFocus();
            else
                tree->setFocus();
            return TRUE;
        }
        case ID_VIEW_SELECT_ALL:
        case ID_VIEW_SELECT_NONE:
            for (int row = 0; row < m_pList->GetItemCount(); ++row)
                m_pList->SetCheck(row, id == ID_VIEW_SELECT_ALL);
            return TRUE;
        case ID_VIEW_TOOLS_BAR:
        case ID_VIEW_VIEW_SELECT_BAR: {
            QToolBar* bar = GetBar(id == ID_VIEW_TOOLS_BAR ? kBarTools : kBarViewSelect);
            // Shows a hidden bar and hides a shown one.
            bar->setVisible(bar->isHidden());
            return TRUE;
        }
        case ID_VIEW_SMALLICON:
        case ID_VIEW_LARGEICON:
        case ID_VIEW_LIST:
        case ID_VIEW_DETAILS:
        case ID_VIEW_LINEUP:
            if (id == ID_VIEW_LINEUP)
                m_pList->Arrange(LVA_SNAPTOGRID);
            else
                SetListStyle(id);
            // The list is sorted again after any style change or line-up.
            if (m_pManager) m_pManager->SortList();
            return TRUE;
        case ID_TREE_DELETE:
            OnDeleteNode();
            return TRUE;
        case ID_TREE_RENAME:
            m_pTree->OnRename();
            return TRUE;
        case ID_APP_EXIT:
            m_pWindow->close();
            return TRUE;
        default:
            // Other commands go to the application callback; without one they count as unhandled.
            return m_appCommand ? m_appCommand(id) : FALSE;
    }
}

void CMainFrame::EndSearchDisplay() {
    m_pAnimation->Stop();
    m_bSearching = FALSE;
    // The text is cleared before unlocking, since SetText writes pane 0 only while locked.
    m_pStatus->SetText(std::string());
    m_pStatus->Lock(false);
    m_pWindow->unsetCursor();
}

void CMainFrame::OnSearchDone() {
    // Does nothing after a stop or while a stop's fence is still queued, so a done message of a
    // stopped search is ignored.
    if (!m_bSearching || m_nPendingFences > 0) return;
    if (m_pManager) m_pManager->SortList();
    EndSearchDisplay();
    // The selection is restored after sorting, which reorders the rows.
    if (m_pManager) m_pManager->RestoreSelection();
    UpdatePanes();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Only the low 16 bits of wParam carry the command id.
            OnCommand(static_cast<UINT>(wParam & 0xFFFF));
            return 1;
        case WM_TIMER:
            if (wParam == kRefreshTimerId) {
                // No refresh while a modal window or wait is open.
                const bool modal = QApplication::activeModalWidget() != nullptr ||
                                   !m_pWindow->isEnabled() || (m_busy && m_busy());
                if (!modal && !m_bSearching && m_pManager) m_pManager->OnRefreshTimer();
                return 1;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        case UM_STATUSLEVEL: {
            const int level = static_cast<int>(wParam);
            int icon = 128;
            if (m_bSetAppIcon)
                icon = level == 0 ? 128 : (level == 2 || level == 4) ? 144 : level == 3 ? 143 : 145;
            // The window icon is set again only when it changes.
            if (icon != m_nIconId) {
                m_nIconId = icon;
                m_pWindow->setWindowIcon(StatusWindowIcon(icon));
            }
            return 1;
        }
        case UM_VIEWSELECTED:
            // Aligns tree and combo with the manager's view without running their own handlers,
            // then gives the list focus.
            if (m_pManager) {
                CViewNode* view = m_pManager->GetCurrentView();
                if (m_pTree->GetSelectedNode() != view) m_pTree->SelectTreeItem(view);
                const QString name = QString::fromStdString(m_pManager->GetCurrentViewName());
                if (m_pCombo->currentText() != name) {
                    ++m_nFillingCombo;
                    m_pCombo->setCurrentText(name);
                    --m_nFillingCombo;
                }
                m_pList->SetFocus();
                UpdatePanes();
            }
            return 1;
        case UM_SYNCVIEWTREE:
            if (m_pManager && m_pTree->GetSelectedNode() != m_pManager->GetCurrentView())
                m_pTree->SelectTreeItem(m_pManager->GetCurrentView());
            return 1;
        case UM_TREEPANESHOWN:
            // Sent by the splitter handler when the user drags the tree to zero width or out
            // again.
            m_bTreeShown = wParam ? TRUE : FALSE;
            if (QAction* a = GetAction(ID_VIEW_SHOW_TREE)) a->setChecked(wParam != 0);
            return 1;
        case UM_VIEWSCHANGED:
            // wParam is the node to select, null for the current view.
            m_pTree->OnViewsChanged(reinterpret_cast<CViewNode*>(wParam));
            FillViewCombo();
            UpdatePanes();
            return 1;
        case UM_DEVICEFOUND: {
            auto record = TakeMessagePayload<CPrintServer>();
            // The record is used only when it is the one wParam names and a search is live with no
            // fence pending; otherwise it never reaches the manager.
            if (record && reinterpret_cast<WPARAM>(record.get()) == wParam && m_bSearching &&
                !m_nPendingFences && m_pManager) {
                m_pManager->OnDeviceFound(std::move(record));
                UpdatePanes();
            }
            return 1;
        }
        case UM_STATUSTEXT:
            if (m_pStatus) {
                // Three sources in turn: a string id in wParam, a queued string, then a character
                // pointer in lParam; the text reaches pane 0 only while a search holds the lock.
                if (wParam)
                    m_pStatus->SetText(ShellText(static_cast<UINT>(wParam)));
                else if (auto text = TakeMessagePayload<std::string>())
                    m_pStatus->SetText(*text);
                else if (lParam)
                    m_pStatus->SetText(reinterpret_cast<const char*>(lParam));
            }
            return 1;
        case UM_SEARCHSTARTED:
            m_bSearching = TRUE;
            m_pStatus->Lock(true);
            m_pAnimation->Play();
            m_pWindow->setCursor(Qt::BusyCursor);
            UpdatePanes();
            return 1;
        case UM_SEARCHDONE:
            OnSearchDone();
            return 1;
        case UM_SEARCHSTOPPED:
            if (m_bSearching) {
                EndSearchDisplay();
                // Until this fence is handled, UM_DEVICEFOUND and UM_SEARCHDONE are ignored, even
                // those of a search started meanwhile.
                ++m_nPendingFences;
                PostMessage(GetSafeHwnd(), UM_SEARCHFENCE);
                UpdatePanes();
            }
            return 1;
        case UM_SEARCHFENCE:
            if (m_nPendingFences > 0) --m_nPendingFences;
            return 1;
        case UM_IDENTIFY:
            return static_cast<LRESULT>(kIdentifyHandshake);
        case UM_SHOWBYPRINTER:
            // This message only turns printer view on, never off.
            if (!m_bByPrinter) OnViewByPrinter();
            return 1;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CMainFrame::OnClose() {
    // The search is stopped before the layout is saved.
    if (m_pManager) m_pManager->StopSearch(TRUE);
    CAppProfile& p = AfxGetAppProfile();
    int band = 0;
    // Bands in their order on the window: rows top to bottom, left to right.
    std::vector<std::pair<QPoint, UINT>> order;
    for (const auto& [id, bar] : m_bars) order.push_back({QPoint(bar->x(), bar->y()), id});
    // Sorting by y, then x gives rows top to bottom, left to right; the bands go to slots Bar0
    // upwards in that order, which BuildBands reads back.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    for (const auto& [where, id] : order) {
        QToolBar* bar = m_bars[id];
        const std::string section = kBarsSection + std::to_string(band++);
        p.WriteProfileInt(section.c_str(), "ID", static_cast<int>(id));
        // The animation band is stored with width 0; the others store their width plus 9.
        p.WriteProfileInt(section.c_str(), "Width", id == kBarAnimation ? 0 : bar->width() + 9);
        p.WriteProfileInt(section.c_str(), "Style", bar->property("bandStyle").toInt());
    }
    const QRect normal =
        m_pWindow->normalGeometry().isValid() ? m_pWindow->normalGeometry() : m_pWindow->geometry();
    p.WriteProfileInt(kSectionGeneral, "Left", normal.left());
    p.WriteProfileInt(kSectionGeneral, "Top", normal.top());
    p.WriteProfileInt(kSectionGeneral, "Right", normal.left() + normal.width());
    p.WriteProfileInt(kSectionGeneral, "Bottom", normal.top() + normal.height());
    p.WriteProfileInt(kSectionGeneral, "Splitter",
                      m_bPaneShown && GetTreeWidth() > 0 ? GetTreeWidth() : m_nTreeWidth);
    p.WriteProfileInt(kSectionGeneral, "Flags",
                      static_cast<int>(EncodeFrameFlags(m_bTreeShown, m_bByPrinter, m_bMultiSelect,
                                                        StyleCommand(m_pList->GetStyle()))));
}

void CMainFrame::Activate() {
    // A minimised window is restored before it is shown, raised and activated.
    if (m_pWindow->isMinimized()) m_pWindow->showNormal();
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

void CMainFrame::SetRefreshAlways(BOOL on) {
    m_bRefreshAlways = on;
    // The tree needs the setting to choose the open command its selection posts.
    if (m_pTree) m_pTree->SetRefreshAlways(on);
}
