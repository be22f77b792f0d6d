/*
 * Builds and runs the program's main window. The window has a menu bar, a tools bar and a
 * view-select bar in a rebar, a status bar, and a splitter with the view tree on the left and the
 * device list on the right. Commands from menus, bars, keys, the tree and the combo arrive as
 * WM_COMMAND and pass through OnCommand. OnCommand checks GetCommandUpdate for the current
 * FrameState, handles the frame's own commands and passes the rest to m_appCommand. The search,
 * the list and the view manager report back through posted UM_ messages handled in WindowProc.
 * Create and InitViews read the layout from the profile, and SaveLayout writes it on close.
 */
#include "shell/frame/main_frame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>
#include <set>

#include "access/discovery/print_server.h"
#include "platform/core/message_queue.h"
#include "platform/registry/app_profile.h"
#include "platform/ui/bars/menu.h"
#include "platform/ui/windows/focus.h"
#include "platform/ui/windows/msgbox.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/resource_ids.h"
#include "res/string_ids.h"
#include "res/string_ids_shell.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/frame_tables.h"
#include "shell/frame/instance_probe.h"
#include "shell/frame/left_view.h"
#include "shell/frame/shell_images.h"
#include "shell/frame/shell_messages.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_node.h"
#include "shell/views/view_types.h"

namespace {

// Each band's section name is this text plus the band's position, Bar0 to Bar3.
constexpr const char* kBarsSection = "General\\ControlBars\\Bar";
constexpr int kComboId = 1001;
constexpr int kComboWidth = 150;
constexpr int kComboDropHeight = 250;
constexpr UINT kAnimationId = 155;
constexpr int kBandMinimum = 25;
// Five status panes in order: message, device count, protocol, view name and filter mark. OnCreate
// and UpdatePanes address them by index 1 to 4.
constexpr UINT kStatusPanes[] = {ID_SEPARATOR, IDS_PANE_COUNT_INITIAL, IDS_PANE_PROTOCOL_UNKNOWN,
                                 IDS_PANE_VIEW_INITIAL, IDS_PANE_FILTER};

// Maps a list style to its View menu command. LVS_REPORT, and any value not listed, gives Details.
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

// Converts a menu table to the CMenu template form. Each item becomes a pop-up with its text and
// converted children, a separator, or a command with id and text. A pop-up's id is not used.
std::vector<MenuTemplateItem> MenuTemplate(const std::vector<MenuItem>& items) {
    std::vector<MenuTemplateItem> out;
    for (const MenuItem& item : items) {
        if (!item.children.empty())
            out.emplace_back(item.text, MenuTemplate(item.children));
        else if (!item.text)
            out.emplace_back();
        else
            out.emplace_back(item.id, item.text);
    }
    return out;
}

// The menu text without its & and key: the tool tip and the status prompt.
std::string PlainText(const char* text) {
    std::string plain;
    // Stops at the tab and skips every '&': "&Refresh List\tF5" becomes "Refresh List".
    for (const char* p = text; *p && *p != '\t'; ++p)
        if (*p != '&') plain += *p;
    return plain;
}

// Records every command id in items, pop-ups included. Text and prompt are set only when none is
// set yet, so the first table visited wins. RegisterCommands visits the main menu first, so
// ID_DEVICE_RESET keeps "&Reset\tAlt+R" rather than "&Reset Selected Devices".
void CollectCommands(const std::vector<MenuItem>& items, std::set<UINT>& ids,
                     CCommandManager& cmds) {
    for (const MenuItem& item : items) {
        if (!item.children.empty()) {
            CollectCommands(item.children, ids, cmds);
        } else if (item.text && item.id) {
            ids.insert(item.id);
            if (cmds.GetCommandText(item.id).empty()) {
                cmds.SetCommandText(item.id, item.text);
                cmds.SetCommandPrompt(item.id, PlainText(item.text));
            }
        }
    }
}

// Commands whose check mark (or radio mark) the frame's rules keep.
bool IsCheckedCommand(UINT id) {
    // Includes every id numerically from ID_VIEW_SMALLICON to ID_VIEW_DETAILS, so the list-style
    // commands are covered as a range.
    return IsCheckButton(id) || id == ID_VIEW_TOOLS_BAR || id == ID_VIEW_VIEW_SELECT_BAR ||
           (id >= ID_VIEW_SMALLICON && id <= ID_VIEW_DETAILS);
}

}  // namespace

QRect ReadStoredFrameRect() {
    // Falls back to 1024x768 when there is no primary screen.
    QRect desktop(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->geometry();
    CAppProfile& p = AfxGetAppProfile();
    // Without stored values the window is 620 by 440 and centred. On a 1920x1080 screen, cx 960
    // and cy 540 give left 650, top 320, right 1270 and bottom 760.
    const int cx = desktop.width() / 2, cy = desktop.height() / 2;
    const int left = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Left", cx - 310));
    const int top = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Top", cy - 220));
    const int right = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Right", cx + 310));
    const int bottom = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Bottom", cy + 220));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void WriteStoredFrameRect(const QRect& rect) {
    CAppProfile& p = AfxGetAppProfile();
    p.WriteProfileInt(kSectionGeneral, "Left", rect.left());
    p.WriteProfileInt(kSectionGeneral, "Top", rect.top());
    // Right and Bottom are written as left plus width and top plus height, not QRect::right().
    // That way ReadStoredFrameRect's right minus left gives the width back exactly.
    p.WriteProfileInt(kSectionGeneral, "Right", rect.left() + rect.width());
    p.WriteProfileInt(kSectionGeneral, "Bottom", rect.top() + rect.height());
}

// Moves from by step pixels down and right. If the result passes area's right or bottom edge, it
// restarts at area's left edge, step pixels below the top. Example: from at (100,100), sized
// 620x440, with step 22 gives (122,122). An invalid area leaves the shifted rectangle as it is.
QRect CascadeFrameRect(const QRect& from, const QRect& area, int step) {
    QRect placed = from.translated(step, step);
    if (!area.isValid()) return placed;
    // The rectangle is the client area's: its title bar sits above it.
    if (placed.right() > area.right() || placed.bottom() > area.bottom())
        placed.moveTopLeft(area.topLeft() + QPoint(0, step));
    return placed;
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    DestroyWindow();
    m_pList.reset();
    m_pTree.reset();
}

BOOL CMainFrame::Create() {
    const QRect stored = ReadStoredFrameRect();
    // The stored size is raised to at least 200 by 150, so a tiny stored rectangle still gives a
    // usable window.
    return CFrameWnd::Create(ShellText(IDS_MAINFRAME_TITLE),
                             QRect(stored.topLeft(), QSize(std::max(200, stored.width()),
                                                           std::max(150, stored.height()))));
}

int CMainFrame::OnCreate() {
    // m_nIconId chooses the starting icon; UM_STATUSLEVEL may change it later.
    SetIcon(StatusWindowIcon(m_nIconId));
    // Commands are registered before the bars are made. Their texts, images and update rules are
    // then already in the command manager that CreateBars passes to the menu bar and tool bars.
    RegisterCommands();
    if (!CreateBars()) return -1;

    // The status bar: the message pane, the count, protocol, view and filter mark.
    if (!m_wndStatusBar.Create(GetFrameWidget()) ||
        !m_wndStatusBar.SetIndicators(kStatusPanes, static_cast<int>(std::size(kStatusPanes))))
        return -1;
    // The filter pane starts disabled. UpdatePanes enables it while the manager has a filter
    // column.
    m_wndStatusBar.SetPaneStyle(4, SBPS_DISABLED);
    SetStatusBar(&m_wndStatusBar);

    // The tree and the list in the splitter.
    m_pTree = std::make_unique<CLeftView>();
    m_pList = std::make_unique<CZedra32View>();
    // A static splitter with one row and two columns: the tree at 0,0 and the list at 0,1.
    if (!m_wndSplitter.CreateStatic(GetFrameWidget(), 1, 2)) return -1;
    // Made outside the splitter, which would take its children as panes itself.
    m_pTree->Create(GetFrameWidget(), GetSafeHwnd());
    m_pList->Create(GetFrameWidget(), GetSafeHwnd());
    m_wndSplitter.SetPane(0, 0, m_pTree.get());
    m_wndSplitter.SetPane(0, 1, m_pList.get());
    m_pTree->GetWidget()->show();
    m_pList->GetWidget()->show();
    // The tree column gets m_nTreeWidth here. InitViews reads the stored width later and applies
    // it through ShowTree.
    m_wndSplitter.SetColumnInfo(0, m_nTreeWidth, 0);
    // Only the list column stretches, so resizing the window changes the list's width while the
    // tree keeps its own.
    m_wndSplitter.GetSplitter()->setStretchFactor(1, 1);
    // Splitter notifications are sent to this frame's WindowProc.
    m_wndSplitter.SetNotifyWindow(GetSafeHwnd());
    SetClient(m_wndSplitter.GetWidget());
    // The keyboard starts in the main pane, not in the first bar's combo.
    m_pList->SetFocus();

    // Idle updates run the rules from RegisterCommands, keeping menus and buttons enabled and
    // checked as the FrameState changes.
    GetCommands().EnableIdleUpdates(TRUE);
    return 0;
}

void CMainFrame::RegisterCommands() {
    CCommandManager& cmds = GetCommands();
    std::set<UINT> ids;
    // Walks all four menus and both bars, so every command any of them shows gets an update rule.
    for (UINT menu : {kMenuMain, kMenuTree, kMenuMultiSelect, kMenuDevice})
        CollectCommands(MenuTable(menu), ids, cmds);
    for (UINT bar : {kBarTools, kBarViewSelect})
        for (UINT id : ToolBarTable(bar))
            if (id && id != ID_VIEW_COMBO_PLACE) ids.insert(id);
    for (UINT id : ids) {
        const QIcon icon = CommandIcon(id);
        // Icons are drawn at 17x17, the button image size that CreateBars sets.
        if (!icon.isNull()) cmds.SetCommandImage(id, icon.pixmap(17, 17));
        // Each run builds a fresh FrameState. A command the rules do not cover is greyed only when
        // neither the frame nor the application handles it. A covered command gets its enabled
        // state and an optional text. It gets a check or radio mark only if IsCheckedCommand
        // counts it.
        cmds.SetUpdateRule(id, [this, id](CCmdUI* ui) {
            const CommandUpdate u = GetCommandUpdate(id, GetFrameState());
            if (!u.handled) {
                // A command nobody carries out is shown greyed.
                if (!HandlesCommand(id)) ui->Enable(FALSE);
                return;
            }
            ui->Enable(u.enabled);
            if (u.text) ui->SetText(u.text);
            if (!IsCheckedCommand(id)) return;
            if (u.radio)
                ui->SetRadio(u.checked);
            else
                ui->SetCheck(u.checked ? 1 : 0);
        });
    }
    std::vector<AccelEntry> keys;
    // Each accelerator is passed on as key text and command id.
    for (const Accelerator& acc : AcceleratorTable()) keys.push_back({acc.keys, acc.id});
    cmds.LoadAccelerators(keys);
}

BOOL CMainFrame::CreateBars() {
    CCommandManager& cmds = GetCommands();
    QWidget* rebar = m_wndReBar.Create(GetFrameWidget());
    if (!rebar) return FALSE;

    // The menu bar band.
    if (!m_wndMenuBar.Create(rebar)) return FALSE;
    CMenu menu;
    // The menu bar is built from the same kMain table that RegisterCommands walked.
    menu.LoadMenu(MenuTemplate(MenuTable(kMenuMain)));
    m_wndMenuBar.LoadMenu(menu, cmds);

    // The tools bar, its three check buttons.
    if (!m_wndToolBar.Create(rebar, kBarTools) ||
        !m_wndToolBar.LoadToolBar(ToolBarTable(kBarTools), nullptr, cmds))
        return FALSE;
    m_wndToolBar.SetSizes(QSize(24, 22), QSize(17, 17));
    // These three toggle buttons stay pressed. ShowTree, UM_TREEPANESHOWN and
    // ID_VIEW_LEAVE_MULTI_SELECT set their state through CheckButton.
    for (UINT id : {ID_VIEW_SHOW_TREE, ID_VIEW_BY_PRINTER, ID_VIEW_MULTI_SELECT})
        m_wndToolBar.SetButtonStyle(m_wndToolBar.CommandToIndex(id), TBBS_CHECKBOX);

    // The view-select bar with the view combo in the place of 32814.
    if (!m_wndViewBar.Create(rebar, kBarViewSelect) ||
        !m_wndViewBar.LoadToolBar(ToolBarTable(kBarViewSelect), nullptr, cmds))
        return FALSE;
    m_wndViewBar.SetSizes(QSize(24, 22), QSize(17, 17));
    const int place = m_wndViewBar.CommandToIndex(ID_VIEW_COMBO_PLACE);
    // The placeholder button becomes a 150-pixel separator, whose space PlaceControl fills with
    // the combo.
    m_wndViewBar.SetButtonInfo(place, kComboId, TBBS_SEPARATOR, kComboWidth);
    m_pCombo = new QComboBox;
    m_pCombo->setObjectName(QStringLiteral("combo%1").arg(kComboId));
    m_pCombo->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The drop-down list is 250 pixels high.
    m_pCombo->setMaxVisibleItems(std::max(1, kComboDropHeight / m_pCombo->fontMetrics().height()));
    m_wndViewBar.PlaceControl(place, m_pCombo);
    // QComboBox emits activated only for the user's choices, so setCurrentText calls do not reach
    // OnComboActivated.
    QObject::connect(m_pCombo, QOverload<int>::of(&QComboBox::activated), m_pCombo,
                     [this](int index) { OnComboActivated(index); });

    // If any bar fails to build, CreateBars returns FALSE and OnCreate fails.
    if (!m_wndAnimate.Create(rebar, QSize(53, 25), kAnimationId) ||
        !m_wndAnimate.Open(IDR_SEARCH_ANIMATION))
        return FALSE;

    // The bands in their stored order.
    std::vector<BandEntry> stored;
    CAppProfile& p = AfxGetAppProfile();
    // Reads four stored bands. A missing section gives ID 0, width 32767 and style 0. ResolveBands
    // turns these entries into the bands to insert.
    for (int position = 0; position < 4; ++position) {
        const std::string section = kBarsSection + std::to_string(position);
        stored.push_back({p.GetProfileInt(section.c_str(), "ID", 0),
                          static_cast<int>(p.GetProfileInt(section.c_str(), "Width", 32767)),
                          p.GetProfileInt(section.c_str(), "Style", 0)});
    }
    for (const BandEntry& band : ResolveBands(stored)) {
        // The animation band is fixed at 53 wide. Any id that GetToolBar does not know is taken as
        // the menu bar.
        if (band.id == kBarAnimation)
            m_wndReBar.InsertBand(-1, &m_wndAnimate, band.style, 53, 53, kBandMinimum);
        else
            m_wndReBar.InsertBand(
                -1, GetToolBar(band.id) ? static_cast<CWnd*>(GetToolBar(band.id)) : &m_wndMenuBar,
                band.style, band.width, kBandMinimum, kBandMinimum);
    }
    SetTopBar(rebar);
    return TRUE;
}

CToolBar* CMainFrame::GetToolBar(UINT barId) {
    // Returns null for any id but the two tool bars; CreateBars relies on that to fall back to the
    // menu bar.
    return barId == kBarTools ? &m_wndToolBar : barId == kBarViewSelect ? &m_wndViewBar : nullptr;
}

int CMainFrame::GetTreeWidth() const {
    QSplitter* splitter = m_wndSplitter.GetSplitter();
    // The tree column's current width, or 0 when there is no splitter or no sizes.
    const QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
    return sizes.isEmpty() ? 0 : sizes.front();
}

// Must run after OnCreate, since it uses m_pList, m_pTree and the combo. Both panes get the
// manager before FillViewCombo lists its views, and ShowTree runs only after m_nTreeWidth has been
// read.
void CMainFrame::InitViews(CAppViewManager* manager) {
    m_pManager = manager;
    m_pList->SetViewManager(manager);
    m_pTree->SetViewManager(manager);
    FillViewCombo();
    CAppProfile& p = AfxGetAppProfile();
    // The window always starts in standard mode, through OnMultiSelect(FALSE) below, whatever
    // Flags holds.
    const FrameFlags flags = DecodeFrameFlags(p.GetProfileInt(kSectionGeneral, "Flags", 0));
    m_bByPrinter = flags.byPrinter;
    manager->SetViewByPrinter(m_bByPrinter);
    m_bTreeShown = flags.treeShown;
    OnMultiSelect(FALSE);
    m_nTreeWidth = static_cast<int>(p.GetProfileInt(kSectionGeneral, "Splitter", 150));
    // A stored width of 0 starts the window with the tree hidden.
    if (m_nTreeWidth == 0) m_bTreeShown = FALSE;
    // A stored width is the user's, however narrow.
    ShowTree(m_bTreeShown, FALSE);
    SetListStyle(flags.listStyle);
    // Refresh-always is passed to the tree too, so the tree's own opens and its default menu
    // command use Open and Refresh.
    m_bRefreshAlways = p.GetProfileInt(kSectionGeneral, "RefreshAlways", 0) ? TRUE : FALSE;
    m_pTree->SetRefreshAlways(m_bRefreshAlways);
    UpdatePanes();
}

void CMainFrame::FillViewCombo() {
    // Needs both the combo and a manager, so it does nothing before InitViews.
    if (!m_pCombo || !m_pManager) return;
    // m_nFillingCombo is a counter, not a flag, so nested fills stay guarded. OnComboActivated
    // ignores activations while it is non-zero.
    ++m_nFillingCombo;
    m_pCombo->clear();
    for (CViewNode* view : m_pManager->GetViews())
        m_pCombo->addItem(QString::fromStdString(view->GetName()),
                          QVariant::fromValue(static_cast<void*>(view)));
    // The last item, whose data is null, is the create-new entry. So count() is the number of
    // views plus one.
    m_pCombo->addItem(QString::fromStdString(ShellText(IDS_CREATE_NEW_VIEW_ITEM)),
                      QVariant::fromValue(static_cast<void*>(nullptr)));
    // Selects by name. A name that matches no item leaves the current item unchanged.
    m_pCombo->setCurrentText(QString::fromStdString(m_pManager->GetCurrentViewName()));
    --m_nFillingCombo;
}

void CMainFrame::OnComboActivated(int index) {
    // A negative index means no item was chosen.
    if (m_nFillingCombo || index < 0) return;
    auto* node = static_cast<CViewNode*>(m_pCombo->itemData(index).value<void*>());
    if (!node) {
        // The combo names the current view again: a new view, once made,
        // is selected in it; a cancelled wizard leaves the view as it was.
        if (m_pManager)
            m_pCombo->setCurrentText(QString::fromStdString(m_pManager->GetCurrentViewName()));
        PostMessage(GetSafeHwnd(), WM_COMMAND, ID_VIEW_CREATE_NEW);
        return;
    }
    // The tree selection is made by the program, which CLeftView::OnSelChanged ignores, so the
    // open command is posted here.
    m_pTree->SelectTreeItem(node);
    PostMessage(GetSafeHwnd(), WM_COMMAND, m_bRefreshAlways ? ID_TREE_OPEN_REFRESH : ID_TREE_OPEN);
}

void CMainFrame::UpdatePanes() {
    CViewNode* view = m_pManager ? m_pManager->GetCurrentView() : nullptr;
    // The first "%i" in the pane text is replaced by the list's row count, for example 12. A text
    // without "%i" is shown as it is.
    std::string count = ShellText(IDS_PANE_COUNT);
    if (const size_t at = count.find("%i"); at != std::string::npos)
        count.replace(at, 2, std::to_string(m_pList->GetItemCount()));
    m_wndStatusBar.SetPaneText(1, count);
    // Without a current view only the count changes; panes 2 to 4 keep what they showed.
    if (!view) return;
    const ViewTypeInfo* info = FindViewType(view->GetType());
    // An unknown view type, or one whose paneId is 0, shows the unknown-protocol text.
    const UINT protocol = info ? info->paneId : 0;
    m_wndStatusBar.SetPaneText(2, protocol ? ShellText(IDS_PANE_PROTOCOL) + ShellText(protocol)
                                           : ShellText(IDS_PANE_PROTOCOL_UNKNOWN));
    m_wndStatusBar.SetPaneText(3, ShellText(IDS_PANE_VIEW) + view->GetName());
    // The filter pane is enabled only when the manager has a filter column.
    m_wndStatusBar.SetPaneStyle(
        4, m_pManager->GetFilterColumn() != COLUMN_NONE ? SBPS_NORMAL : SBPS_DISABLED);
}

FrameState CMainFrame::GetFrameState() const {
    FrameState s;
    QWidget* focus = GetFocusWidget();
    QWidget* list = m_pList ? m_pList->GetWidget() : nullptr;
    // The list counts as focused when it or any widget inside it has the focus.
    s.listHasFocus = focus && list && (focus == list || list->isAncestorOf(focus));
    // True when the list has a focused row, meaning an index of 0 or more.
    s.rowFocused = m_pList && m_pList->GetFocusedItem() >= 0;
    s.multiSelect = m_bMultiSelect;
    s.searching = m_bSearching;
    CViewNode* view = m_pManager ? m_pManager->GetCurrentView() : nullptr;
    s.hasCurrentView = view != nullptr;
    s.viewType = view ? view->GetType() : 0;
    s.treeShown = m_bTreeShown;
    s.byPrinter = m_bByPrinter;
    // Uses isHidden, so the state reflects whether the bar itself was hidden, not whether the
    // window is on screen.
    s.toolsBarVisible = m_wndToolBar.GetWidget() && !m_wndToolBar.GetWidget()->isHidden();
    s.viewSelectBarVisible = m_wndViewBar.GetWidget() && !m_wndViewBar.GetWidget()->isHidden();
    // Without a list the state reports Details, StyleCommand's default.
    s.listStyle = m_pList ? StyleCommand(m_pList->GetStyle()) : ID_VIEW_DETAILS;
    return s;
}

void CMainFrame::UpdateCommandUI() {
    // Runs the idle update rules at once, without waiting for idle time.
    GetCommands().OnIdle();
}

void CMainFrame::SetListStyle(UINT command) {
    // Details is the default. ID_VIEW_DETAILS, and any command not listed, gives LVS_REPORT.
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
    // The icon and list styles also sort new items by label.
    m_pList->ModifyStyle(LVS_TYPEMASK, style | (style == LVS_REPORT ? 0 : LVS_SORTASCENDING));
}

void CMainFrame::ShowTree(BOOL show, BOOL widen) {
    m_bTreeShown = show;
    if (show) {
        // Showing from the command widens the tree to at least 140 pixels. InitViews passes FALSE
        // so that a stored narrow width is kept.
        if (widen) m_nTreeWidth = std::max(m_nTreeWidth, 140);
        m_wndSplitter.SetColumnInfo(0, m_nTreeWidth, 0);
    } else if (const int width = GetTreeWidth(); width > 0 && !m_wndSplitter.IsPaneHidden()) {
        m_nTreeWidth = width;
    }
    m_wndSplitter.ShowPane(show);
    // Keeps the tool button's pressed state in step with the pane.
    m_wndToolBar.CheckButton(ID_VIEW_SHOW_TREE, show);
}

void CMainFrame::OnMultiSelect(BOOL on) {
    m_bMultiSelect = on;
    // In multi-select mode the multi-configuration button replaces the single configuration
    // button, and the list shows check boxes.
    m_wndToolBar.HideButton(ID_DEVICE_CONFIGURATION, on);
    m_wndToolBar.HideButton(ID_DEVICE_MULTI_CONFIG, !on);
    m_pList->SetCheckBoxMode(on);
}

void CMainFrame::OnViewByPrinter(BOOL ask) {
    if (!m_pManager) return;
    // Toggles the mode. ask is TRUE from the menu command and FALSE from UM_SHOWBYPRINTER.
    m_bByPrinter = !m_bByPrinter;
    m_pManager->SetViewByPrinter(m_bByPrinter);
    UpdatePanes();
    // Offers to customize the view only when by-printer has just been turned on and the view has
    // no printer columns.
    if (ask && m_bByPrinter && !m_pManager->HasPrinterColumns() &&
        AfxMessageBox(IDS_NO_PRINTER_COLUMNS, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pManager->CustomizeView(4);
}

void CMainFrame::OnDeleteNode() {
    CViewNode* node = m_pTree->GetSelectedNode();
    // The root cannot be deleted, and with nothing selected nothing happens.
    if (!node || !m_pManager || !node->GetParent()) return;
    if (node == m_pManager->GetCurrentView()) {
        // The open view cannot be deleted. The combo holds every view plus the create-new item, so
        // more than 2 entries means another view exists, and that picks which message is shown.
        AfxMessageBox(m_pCombo->count() > 2 ? IDS_VIEW_OPEN_NO_DELETE : IDS_LAST_VIEW_NO_DELETE,
                      MB_OK);
        return;
    }
    const std::string prompt =
        FormatText(ShellText(IDS_DELETE_NODE_PROMPT),
                   {ShellText(node->IsFolder() ? IDS_WORD_GROUP : IDS_WORD_VIEW), node->GetName()});
    if (AfxMessageBox(prompt, MB_YESNO | MB_ICONQUESTION) == IDYES) m_pManager->DeleteNode(node);
    // Posted whether or not the user confirmed, so the tree and combo are rebuilt and reselect the
    // current view either way.
    PostMessage(GetSafeHwnd(), UM_VIEWSCHANGED,
                reinterpret_cast<WPARAM>(m_pManager->GetCurrentView()));
}

// TRUE for the commands OnCommand handles itself. Other commands ask m_appHandles, and without it
// every command counts as handled. The update rules use this to grey commands that have no rule.
BOOL CMainFrame::HandlesCommand(UINT id) const {
    switch (id) {
        case ID_VIEW_SHOW_TREE:
        case ID_VIEW_BY_PRINTER:
        case ID_VIEW_MULTI_SELECT:
        case ID_VIEW_LEAVE_MULTI_SELECT:
        case ID_VIEW_NEXT_PANE:
        case ID_VIEW_SELECT_ALL:
        case ID_VIEW_SELECT_NONE:
        case ID_VIEW_TOOLS_BAR:
        case ID_VIEW_VIEW_SELECT_BAR:
        case ID_VIEW_SMALLICON:
        case ID_VIEW_LARGEICON:
        case ID_VIEW_LIST:
        case ID_VIEW_DETAILS:
        case ID_VIEW_LINEUP:
        case ID_TREE_DELETE:
        case ID_TREE_RENAME:
        case ID_APP_EXIT:
        case ID_VIEW_COMBO_PLACE:  // the view combo's place
            return TRUE;
        default:
            return m_appHandles ? m_appHandles(id) : TRUE;
    }
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM) {
    // Only the low word of wParam is the command id.
    return OnCommand(static_cast<UINT>(LOWORD(wParam)));
}

BOOL CMainFrame::OnCommand(UINT id) {
    // Disabled commands do nothing, whoever sends them.
    const CommandUpdate rule = GetCommandUpdate(id, GetFrameState());
    // A command that the rules know and disable is swallowed with TRUE, whether it came from a
    // menu, a key or a posted message. Commands without a rule go through.
    if (rule.handled && !rule.enabled) return TRUE;
    switch (id) {
        case ID_VIEW_SHOW_TREE:
            // Showing from the command widens the tree to at least 140 pixels.
            ShowTree(!m_bTreeShown, TRUE);
            return TRUE;
        case ID_VIEW_BY_PRINTER:
            OnViewByPrinter(TRUE);
            return TRUE;
        case ID_VIEW_MULTI_SELECT:
            OnMultiSelect(!m_bMultiSelect);
            return TRUE;
        case ID_VIEW_LEAVE_MULTI_SELECT:
            OnMultiSelect(FALSE);
            // Leaving multi-select also releases the tools bar's toggle button, which
            // OnMultiSelect does not touch.
            m_wndToolBar.CheckButton(ID_VIEW_MULTI_SELECT, FALSE);
            return TRUE;
        case ID_VIEW_NEXT_PANE: {
            QWidget* tree = m_pTree->GetWidget();
            // Focus goes to the list when the tree has it or the tree is hidden, otherwise to the
            // tree, so the key moves between the two panes.
            if (tree->hasFocus() || !m_bTreeShown)
                m_pList->SetFocus();
            else
                m_pTree->SetFocus();
            return TRUE;
        }
        case ID_VIEW_SELECT_ALL:
        case ID_VIEW_SELECT_NONE:
            // Sets or clears the check box of every row in the list.
            for (int row = 0; row < m_pList->GetItemCount(); ++row)
                m_pList->SetCheck(row, id == ID_VIEW_SELECT_ALL);
            return TRUE;
        case ID_VIEW_TOOLS_BAR:
        case ID_VIEW_VIEW_SELECT_BAR: {
            CToolBar* bar = GetToolBar(id == ID_VIEW_TOOLS_BAR ? kBarTools : kBarViewSelect);
            const int band = m_wndReBar.FindBand(bar);
            // A hidden bar is shown and a shown bar is hidden.
            m_wndReBar.ShowBand(band, bar->GetWidget()->isHidden());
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
            // After a style change or line-up, the manager sorts the list again.
            if (m_pManager) m_pManager->SortList();
            return TRUE;
        case ID_TREE_DELETE:
            OnDeleteNode();
            return TRUE;
        case ID_TREE_RENAME:
            m_pTree->OnRename();
            return TRUE;
        case ID_APP_EXIT:
            // Exit closes the frame widget rather than quitting directly.
            if (QWidget* w = GetFrameWidget()) w->close();
            return TRUE;
        default:
            // Ids not handled here go to the application; the result is FALSE when there is no
            // handler.
            return m_appCommand ? m_appCommand(id) : FALSE;
    }
}

// Shared by a finished and a stopped search: stops and rewinds the animation, clears and unlocks
// the status bar, and restores the cursor.
void CMainFrame::EndSearchDisplay() {
    m_wndAnimate.Stop();
    m_wndAnimate.Seek(0);
    m_bSearching = FALSE;
    m_wndStatusBar.SetText(std::string());
    m_wndStatusBar.Lock(FALSE);
    SetAppStartingCursor(FALSE);
}

void CMainFrame::OnSearchDone() {
    // Ignored when no search is running or a stop's fence is still pending, so a done message from
    // a stopped search neither sorts nor restores the selection.
    if (!m_bSearching || m_nPendingFences > 0) return;
    if (m_pManager) m_pManager->SortList();
    EndSearchDisplay();
    // Sorts first, then restores the selection the search disturbed, then updates the count.
    if (m_pManager) m_pManager->RestoreSelection();
    UpdatePanes();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // The low 16 bits are the command id, and the result is always 1.
            OnCommand(static_cast<UINT>(wParam & 0xFFFF));
            return 1;
        case WM_TIMER:
            if (wParam == kRefreshTimerId) {
                // No refresh while a modal window or wait is open.
                QWidget* w = GetFrameWidget();
                // The refresh is skipped while a modal window is active, the frame is disabled,
                // m_busy reports work, or a search is running.
                const bool modal = ActiveModalWindow() != nullptr || (w && !w->isEnabled()) ||
                                   (m_busy && m_busy());
                if (!modal && !m_bSearching && m_pManager) m_pManager->OnRefreshTimer();
                return 1;
            }
            return CFrameWnd::WindowProc(message, wParam, lParam);
        case UM_STATUSLEVEL: {
            const int level = static_cast<int>(wParam);
            int icon = 128;
            if (m_bSetAppIcon)
                icon = level == 0 ? 128 : (level == 2 || level == 4) ? 144 : level == 3 ? 143 : 145;
            if (icon != m_nIconId) {
                m_nIconId = icon;
                SetIcon(StatusWindowIcon(icon));
            }
            // Sent after every fill of the list: the count follows the rows.
            UpdatePanes();
            return 1;
        }
        case UM_VIEWSELECTED:
            if (m_pManager) {
                CViewNode* view = m_pManager->GetCurrentView();
                // The tree and the combo follow the current view. The combo is changed under
                // m_nFillingCombo, so it cannot start another open.
                if (m_pTree->GetSelectedNode() != view) m_pTree->SelectTreeItem(view);
                const QString name = QString::fromStdString(m_pManager->GetCurrentViewName());
                if (m_pCombo->currentText() != name) {
                    ++m_nFillingCombo;
                    m_pCombo->setCurrentText(name);
                    --m_nFillingCombo;
                }
                // A view opened from the tree leaves the keys there, so a
                // keyboard user walks on past it; from anywhere else the
                // list takes them.
                QWidget* tree = m_pTree->GetWidget();
                if (LastFocusIn(tree) != tree) m_pList->SetFocus();
                UpdatePanes();
            }
            return 1;
        case UM_FOCUSLIST:
            m_pList->SetFocus();
            UpdatePanes();
            UpdateCommandUI();
            return 1;
        case UM_SYNCVIEWTREE:
            // Moves the tree selection to the current view when the two differ.
            if (m_pManager && m_pTree->GetSelectedNode() != m_pManager->GetCurrentView())
                m_pTree->SelectTreeItem(m_pManager->GetCurrentView());
            return 1;
        case UM_TREEPANESHOWN:
            // The pane's state comes from the message, and the tool button follows it.
            m_bTreeShown = wParam ? TRUE : FALSE;
            m_wndToolBar.CheckButton(ID_VIEW_SHOW_TREE, m_bTreeShown);
            return 1;
        case UM_VIEWSCHANGED:
            // wParam carries the node to select, or null for the current view. The combo and the
            // panes are then rebuilt.
            m_pTree->OnViewsChanged(reinterpret_cast<CViewNode*>(wParam));
            FillViewCombo();
            UpdatePanes();
            return 1;
        case UM_DEVICEFOUND: {
            // The payload is taken out first. It is passed on only when it is the record wParam
            // names and a search is running with no fence pending. Records from a stopped search
            // are therefore not added.
            auto record = TakeMessagePayload<CPrintServer>();
            if (record && reinterpret_cast<WPARAM>(record.get()) == wParam && m_bSearching &&
                !m_nPendingFences && m_pManager) {
                m_pManager->OnDeviceFound(std::move(record));
                UpdatePanes();
            }
            return 1;
        }
        case UM_STATUSTEXT:
            if (m_wndStatusBar.GetWidget()) {
                // Three sources, in order: a string id in wParam, a queued string payload, or a C
                // string at lParam.
                if (wParam)
                    m_wndStatusBar.SetText(ShellText(static_cast<UINT>(wParam)));
                else if (auto text = TakeMessagePayload<std::string>())
                    m_wndStatusBar.SetText(*text);
                else if (lParam)
                    m_wndStatusBar.SetText(reinterpret_cast<const char*>(lParam));
            }
            return 1;
        case UM_SEARCHSTARTED:
            // Sets the searching state that the timer, found devices and the update rules read,
            // and locks the status bar.
            m_bSearching = TRUE;
            m_wndStatusBar.Lock(TRUE);
            m_wndAnimate.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
            SetAppStartingCursor(TRUE);
            UpdatePanes();
            return 1;
        case UM_SEARCHDONE:
            OnSearchDone();
            return 1;
        case UM_SEARCHSTOPPED:
            if (m_bSearching) {
                // A stop ends the display at once and posts a fence. Until the fence comes back
                // through the queue, found devices and the done message are dropped. The counter
                // allows several stops in a row.
                EndSearchDisplay();
                ++m_nPendingFences;
                PostMessage(GetSafeHwnd(), UM_SEARCHFENCE);
                UpdatePanes();
            }
            return 1;
        case UM_SEARCHFENCE:
            // The counter never goes below 0.
            if (m_nPendingFences > 0) --m_nPendingFences;
            return 1;
        case WM_NOTIFY: {
            // A click or key on the list selects what the user chose, also
            // while a search fills the list.
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            // Only item-change and click notifications from the list count; default processing
            // follows in every case.
            if (hdr && m_pManager && m_pList && hdr->hwndFrom == m_pList->GetSafeHwnd() &&
                (hdr->code == LVN_ITEMCHANGED || hdr->code == NM_CLICK))
                m_pManager->OnUserSelection();
            return CFrameWnd::WindowProc(message, wParam, lParam);
        }
        case UM_IDENTIFY:
            // Returns kIdentifyHandshake, the only answer ProbeRunningInstance accepts.
            return static_cast<LRESULT>(kIdentifyHandshake);
        case UM_SHOWBYPRINTER:
            // From the Columns page, which has just added a printer column:
            // asking for one, and opening the sheet again inside it, is wrong.
            if (!m_bByPrinter) OnViewByPrinter(FALSE);
            return 1;
        default:
            return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

void CMainFrame::SaveFrameRect() {
    WriteStoredFrameRect(GetNormalRect());
}

void CMainFrame::SaveLayout() {
    // One transaction; under another program's lock the layout is kept whole,
    // and not told: the user changed no setting by closing the window.
    CRegWriteBatch batch(CRegWriteBatch::Quiet);
    CAppProfile& p = AfxGetAppProfile();
    int position = 0;
    // Bands are written in their current order. Unknown children are skipped without taking a
    // position, so positions run on from Bar0 with no gaps.
    for (int band = 0; band < m_wndReBar.GetBandCount(); ++band) {
        ReBarBandInfo info;
        if (!m_wndReBar.GetBandInfo(band, info) || !info.pChild) continue;
        UINT id = 0;
        if (info.pChild == &m_wndMenuBar)
            id = kBarMenu;
        else if (info.pChild == &m_wndAnimate)
            id = kBarAnimation;
        else if (info.pChild == &m_wndViewBar)
            id = kBarViewSelect;
        else if (info.pChild == &m_wndToolBar)
            id = kBarTools;
        if (!id) continue;
        const std::string section = kBarsSection + std::to_string(position++);
        p.WriteProfileInt(section.c_str(), "ID", static_cast<int>(id));
        p.WriteProfileInt(section.c_str(), "Width",
                          id == kBarAnimation ? 0 : info.pChild->GetWidget()->width() + 9);
        p.WriteProfileInt(section.c_str(), "Style", static_cast<int>(info.fStyle));
    }
    SaveFrameRect();
    const int width = GetTreeWidth();
    // Writes the live width when the tree is shown, else the width ShowTree kept, so closing with
    // the tree hidden keeps the width for next time.
    p.WriteProfileInt(kSectionGeneral, "Splitter",
                      !m_wndSplitter.IsPaneHidden() && width > 0 ? width : m_nTreeWidth);
    // Flags records tree shown, by-printer, multi-select and the list-style command, which
    // InitViews decodes.
    p.WriteProfileInt(kSectionGeneral, "Flags",
                      static_cast<int>(EncodeFrameFlags(m_bTreeShown, m_bByPrinter, m_bMultiSelect,
                                                        StyleCommand(m_pList->GetStyle()))));
}

void CMainFrame::OnClose() {
    // The search is stopped before the layout is saved and the window hidden.
    if (m_pManager) m_pManager->StopSearch(TRUE);
    SaveLayout();
    // The window goes; the application object deletes the frame after the loop.
    if (QWidget* w = GetFrameWidget()) w->hide();
    // Ends the event loop; the frame object outlives this call.
    QCoreApplication::quit();
}

void CMainFrame::Activate() {
    // Brings the frame forward, then any active modal window above it.
    ActivateFrame();
    BringToFront(ActiveModalWindow());
}

void CMainFrame::SetRefreshAlways(BOOL on) {
    // Kept here for the combo's opens and passed to the tree for its own opens and menu default.
    m_bRefreshAlways = on;
    if (m_pTree) m_pTree->SetRefreshAlways(on);
}
