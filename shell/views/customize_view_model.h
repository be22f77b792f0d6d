#pragma once
// The logic of the customize-view sheet and its five pages, without widgets.
//
// The sheet edits a working copy of a view's settings. Each page model holds
// what its controls show (lists, texts, checks, what is enabled) and the
// flags of what the user changed; its widget only copies controls in and out
// and shows the refusals (ViewCheck) the model returns. Modes: 0 first run
// (Welcome first), 1 New View wizard, 2 General, 3 Filters, 4 Columns.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "shell/views/view_node.h"
#include "shell/views/view_settings.h"
#include "shell/views/views_host.h"

// Template ids of the pages and the sheet's controls.
enum CustomizeViewIds : UINT {
    IDD_VIEW_FILTERS = 3702,
    IDD_VIEW_COLUMNS = 3703,
    IDD_VIEW_NEW = 3706,
    IDD_VIEW_GENERAL = 3745,
    IDD_VIEW_WELCOME = 3748,
    IDC_VIEW_NAME_COMBO = 3713,
};

constexpr int kModeFirstRunWizard = 0;
constexpr int kModeNewViewWizard = 1;
constexpr int kModeGeneral = 2;
constexpr int kModeFilters = 3;
constexpr int kModeColumns = 4;

// The columns a view of the Type offers, in column order.
std::vector<int> ViewTypeColumns(DWORD type);
// 6160 "TCP/IP", 6161, 6162, 6163 or 6164 "Unknown".
UINT ViewProtocolTextId(DWORD type);
BOOL IsSpecialView(const std::string& name);

// --- New View ---------------------------------------------------------------

struct ProtocolChoice {
    UINT textId;
    DWORD type;
};

class CViewNewModel {
public:
    void Init(CViewSettings* settings, IViewsHost* host, CViewNode* startFolder);
    // The protocols the network offers, in list order.
    std::vector<ProtocolChoice> GetProtocols() const;
    // Next: makes the view node under the start folder (protocol: index into
    // GetProtocols, -1 none). Pressed again after Back with the same name and
    // protocol it keeps the node; otherwise the earlier node goes first.
    ViewCheck CreateNode(const std::string& name, int protocol);
    // Finish with the box checked: the node in its protocol's folder and the
    // protocol's default definition, written.
    ViewCheck AutoFinish(const std::string& name, int protocol);
    CViewNode* GetNewView() const { return m_pNewView; }

private:
    ViewCheck MakeNode(const std::string& name, int protocol, CViewNode* folder);
    CViewNode* ProtocolFolder(DWORD type);

    CViewSettings* m_pSettings = nullptr;
    IViewsHost* m_pHost = nullptr;
    CViewNode* m_pFolder = nullptr;
    CViewNode* m_pNewView = nullptr;
};

// --- Filters ----------------------------------------------------------------

class CViewFiltersModel {
public:
    void SetSettings(CViewSettings* settings) { m_pSettings = settings; }
    void LoadSettings();
    void SaveSettings();

    // The check boxes (a click marks them as the user's).
    void ClickLocalNetwork(BOOL checked);
    void ClickSpecify(BOOL checked);
    BOOL GetLocalNetwork() const { return m_bNetSearch; }
    BOOL GetSpecify() const { return m_bListBuild; }
    BOOL IsLocalNetworkEnabled() const { return !m_bSpecial; }
    BOOL IsSerial() const { return m_bSerial; }
    BOOL AreEntryButtonsEnabled() const { return m_bSerial || m_bListBuild; }

    const std::vector<std::string>& GetEntries() const { return m_entries; }
    // A TCP/IP entry, a serial port.
    void AddEntry(const std::string& entry);
    // NetWare entries: each skipped when an entry begins with it (no case).
    void AddNetWareEntries(const std::vector<std::string>& entries);
    ViewCheck DeleteEntry(int index);

    // Filter column list: (title, column id or 255), sorted by title.
    std::vector<std::pair<std::string, int>> GetFilterColumns() const;
    BOOL IsFilterColumnEnabled() const { return !m_bSpecial; }
    int GetChosenColumn() const { return m_nColumn; }
    void ChooseColumn(int column);
    enum ValueControl { NoValue, PatternEdit, ValueList };
    ValueControl GetValueControl() const { return m_valueControl; }
    const std::string& GetPattern() const { return m_strPattern; }
    void EditPattern(const std::string& text);
    // The value list, sorted, and which entries are selected.
    const std::vector<std::string>& GetValues() const { return m_values; }
    const std::vector<bool>& GetValueSelection() const { return m_selected; }
    void SelectValues(const std::vector<bool>& selected);
    UINT GetNotesId() const { return m_nNotesId; }

    // Leaving the page or Next: 5513, 5512.
    ViewCheck CheckLeave() const;

private:
    CViewSettings* m_pSettings = nullptr;
    BOOL m_bNetSearch = TRUE, m_bListBuild = FALSE;
    bool m_bFlagsClicked = false;
    bool m_bSpecial = false, m_bSerial = false;
    std::vector<std::string> m_entries;
    bool m_bEntriesChanged = false;
    int m_nColumn = COLUMN_NONE;
    ValueControl m_valueControl = NoValue;
    std::string m_strPattern;
    bool m_bPatternChanged = false;
    std::vector<std::string> m_values;
    std::vector<bool> m_selected;
    bool m_bSelectionChanged = false;
    UINT m_nNotesId = 0;
};

// --- Columns ----------------------------------------------------------------

class CViewColumnsModel {
public:
    void SetSettings(CViewSettings* settings) { m_pSettings = settings; }
    void LoadSettings();
    void SaveSettings();

    const std::vector<int>& GetServerColumns() const { return m_server; }
    const std::vector<int>& GetPrinterColumns() const { return m_printer; }
    const std::vector<int>& GetDisplayed() const { return m_displayed; }
    // The "Sort By:" column (255 none): drawn bold in the displayed list.
    int GetSortColumn() const { return m_nSort; }
    void ChooseSort(int column) { m_nSort = column; }

    // >>: the server selection, else the printer one (-1 none), before the
    // displayed selection or at the end. *printerAdded when a per-port
    // column went in.
    ViewCheck MoveIn(int serverSel, int printerSel, int displayedSel, bool* printerAdded = nullptr);
    // <<: back to the end of its available list.
    ViewCheck MoveOut(int displayedSel);
    // Up (-1) or down (+1); the new place of the selection.
    int Move(int displayedSel, int by);

    BOOL GetAutoWidths() const { return m_bAutoWidths; }
    void SetAutoWidths(BOOL on) { m_bAutoWidths = on; }

private:
    CViewSettings* m_pSettings = nullptr;
    std::vector<int> m_server, m_printer, m_displayed;
    bool m_bChanged = false;
    int m_nSort = COLUMN_NONE;
    BOOL m_bAutoWidths = TRUE;
};

// --- General ----------------------------------------------------------------

class CViewGeneralModel {
public:
    void SetSettings(CViewSettings* settings, IViewsHost* host) {
        m_pSettings = settings;
        m_pHost = host;
    }
    void LoadSettings();
    // FALSE (nothing stored) when the minutes are not a number from 0 to 1500.
    BOOL SaveSettings();

    UINT GetProtocolTextId() const { return m_nProtocolText; }
    int GetIcon() const { return m_nIcon; }
    void SetIcon(int icon) { m_nIcon = icon; }
    CViewNode* GetFolder() const { return m_pFolder; }
    void SetFolder(CViewNode* folder) { m_pFolder = folder; }
    BOOL GetAutoRefresh() const { return m_bRefresh; }
    void SetAutoRefresh(BOOL on) { m_bRefresh = on; }
    BOOL IsMinutesEnabled() const { return m_bRefresh; }
    const std::string& GetMinutes() const { return m_strMinutes; }
    void EditMinutes(const std::string& text);
    // 5505 when the chosen folder holds another node of the view's name
    // ignoring case (the two would share one key).
    ViewCheck CheckFolder() const;

    // Seconds for a minutes text; FALSE outside 0 to 1500 or not a number.
    static BOOL ParseMinutes(const std::string& text, int* seconds);

private:
    CViewSettings* m_pSettings = nullptr;
    IViewsHost* m_pHost = nullptr;
    UINT m_nProtocolText = 0;
    int m_nIcon = 16;
    CViewNode* m_pFolder = nullptr;
    BOOL m_bRefresh = FALSE;
    std::string m_strMinutes;
    bool m_bMinutesChanged = false;
};

// --- The sheet --------------------------------------------------------------

class CCustomizeViewModel {
public:
    // Outside the wizard modes the current view is loaded.
    CCustomizeViewModel(IViewsHost& host, int mode, CViewNode* startFolder);
    ~CCustomizeViewModel();

    int GetMode() const { return m_nMode; }
    BOOL IsWizard() const {
        return m_nMode == kModeFirstRunWizard || m_nMode == kModeNewViewWizard;
    }
    // Template ids in page order, and the index of the first page shown.
    std::vector<UINT> GetPages() const { return PagesOf(m_nMode); }
    int GetStartPage() const { return StartPageOf(m_nMode); }
    static std::vector<UINT> PagesOf(int mode);
    static int StartPageOf(int mode);
    // Wizard buttons (PSWIZB_) of a page; newViewAuto: the box of New View.
    static DWORD WizardButtons(UINT page, BOOL newViewAuto);
    // Help context of a page, 0 for none.
    UINT HelpContext(UINT page) const;

    CViewSettings& GetSettings() { return m_settings; }
    IViewsHost& GetHost() { return m_host; }
    CViewNewModel& New() { return m_new; }
    CViewFiltersModel& Filters() { return m_filters; }
    CViewColumnsModel& Columns() { return m_columns; }
    CViewGeneralModel& General() { return m_general; }

    // A page's controls were filled (it was shown): it takes part in OK.
    void SetLoaded(UINT page);
    BOOL IsLoaded(UINT page) const { return m_loaded.count(page) != 0; }

    // OK or Finish; FALSE when a page refused (the General minutes).
    BOOL OnOK();
    // After an OnOK that failed: the edited view's key was gone from the store
    // (another window renamed or deleted it), so nothing was written.
    BOOL IsViewGone() const { return m_bViewGone; }
    BOOL IsSearchModified() const { return m_bSearchModified; }
    CViewNode* GetNewView() const { return m_new.GetNewView(); }
    CViewNode* GetEditedView() const { return m_settings.GetNode(); }

    // "View Name:" switch: first StoreLoadedPages, then ask when
    // IsModified(); then SwitchTo with the answer.
    void StoreLoadedPages();
    BOOL IsModified() const { return m_settings.IsModified(); }
    BOOL SwitchTo(CViewNode* view, BOOL save);
    // Every view, for the "View Name:" list, in node order.
    std::vector<CViewNode*> GetViews() const;

    // At the end: search lists that only this sheet's loads made are dropped,
    // so the view still counts as never searched.
    void DropOwnSearchLists();

private:
    void Load(CViewNode* view);
    void RefillLoadedPages();

    IViewsHost& m_host;
    int m_nMode;
    CViewSettings m_settings;
    CViewNewModel m_new;
    CViewFiltersModel m_filters;
    CViewColumnsModel m_columns;
    CViewGeneralModel m_general;
    std::set<UINT> m_loaded;
    BOOL m_bSearchModified = FALSE;
    BOOL m_bViewGone = FALSE;
    std::set<CViewNode*> m_listsMade;
};
