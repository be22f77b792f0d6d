#pragma once
// CCommandManager: the command ids of one frame window. Every menu item,
// tool button and accelerator is a QAction (or shortcut) carrying its
// command id; choosing it sends WM_COMMAND with the id to the target window
// (code 0 from menus and buttons, 1 from accelerators), as the framework's
// frame receives commands.
//
// Update rules decide enabled, checked and text per id. They run on every
// action of an id before a menu opens (the menus hook their aboutToShow),
// before an accelerator is taken (a disabled command's key does nothing),
// and on idle: once the user-interface thread's queue has run empty, which
// is when the framework updates its toolbars and status panes.

#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bars/cmd_ui.h"

class CImageList;
class CStatusBar;
class CWnd;
class QAction;
class QMenu;
class QObject;
class QShortcut;
class QWidget;

struct AccelEntry {
    const char* key;  // QKeySequence text: "Alt+C", "Tab", "F1"
    UINT nID;
};

class CCommandManager {
public:
    explicit CCommandManager(CWnd* pTarget);
    ~CCommandManager();
    CCommandManager(const CCommandManager&) = delete;
    CCommandManager& operator=(const CCommandManager&) = delete;

    // The manager whose target is hWnd, or null.
    static CCommandManager* FromWindow(HWND hWnd);
    CWnd* GetTarget() const { return m_pTarget; }

    // Menu text of a command (with its & and, after a tab, the key's text),
    // and the prompt the status bar shows while the item is highlighted.
    void SetCommandText(UINT nID, const std::string& text);
    std::string GetCommandText(UINT nID) const;
    void SetCommandPrompt(UINT nID, const std::string& prompt);
    std::string GetCommandPrompt(UINT nID) const;
    // The image shown beside the id's menu items and on its buttons.
    void SetCommandImage(UINT nID, const QPixmap& image);
    // Images of a toolbar's buttons (0 = separator) in order from the list.
    void SetCommandImages(const std::vector<UINT>& buttons, const CImageList& images);
    QPixmap GetCommandImage(UINT nID) const;

    // An action for a menu item or tool button of nID (owned by parent);
    // triggering it sends the command to the target.
    QAction* CreateAction(UINT nID, QObject* pParent, const std::string& text = {});
    // Every live action of nID.
    std::vector<QAction*> GetActions(UINT nID) const;

    // WM_COMMAND to the target.
    void Dispatch(UINT nID, WORD code = 0) const;

    using UpdateRule = std::function<void(CCmdUI* pCmdUI)>;
    void SetUpdateRule(UINT nID, UpdateRule rule);
    bool HasUpdateRule(UINT nID) const { return m_rules.count(nID) != 0; }
    // Runs nID's rule on its actions; whether the command is enabled after it.
    BOOL UpdateCommand(UINT nID);
    // Runs the rules of these actions (a menu about to open).
    void UpdateActions(const QList<QAction*>& actions);
    // Runs every rule: actions and the panes of the status bars added.
    void OnIdle();
    void AddStatusBar(CStatusBar* pBar);
    void RemoveStatusBar(CStatusBar* pBar);
    // Hooks OnIdle to the queue running empty.
    void EnableIdleUpdates(BOOL bEnable = TRUE);

    // Keys on the target's window; TranslateAccelerator is what a key does.
    void AddAccelerator(const QKeySequence& key, UINT nID);
    void LoadAccelerators(const std::vector<AccelEntry>& table);
    // TRUE when key is an accelerator (sent only if its command is enabled).
    BOOL TranslateAccelerator(const QKeySequence& key);

    // Runs the rules before menu opens and shows prompts while it is open.
    void AttachMenu(QMenu* pMenu);
    // Where prompts and the idle message go (the frame's status bar).
    void SetMessageSink(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }
    void SetIdleMessage(const std::string& text) { m_idleMessage = text; }
    // The mouse leaving w (a tool button whose prompt is shown) brings the
    // idle message back.
    void ShowIdleMessageOnLeave(QWidget* w);

private:
    struct Command {
        std::string text;
        std::string prompt;
        QPixmap image;
    };
    void Track(QAction* a, UINT nID);
    void ShowPrompt(UINT nID);

    CWnd* m_pTarget;
    HWND m_hTarget;
    std::map<UINT, Command> m_commands;
    std::multimap<UINT, QPointer<QAction>> m_actions;
    std::map<UINT, UpdateRule> m_rules;
    std::vector<std::pair<QKeySequence, UINT>> m_accels;
    std::vector<QPointer<QShortcut>> m_shortcuts;
    std::vector<CStatusBar*> m_statusBars;
    std::function<void(const std::string&)> m_sink;
    std::string m_idleMessage = "Ready";
    std::unique_ptr<QObject> m_pContext;  // owns the connections
    QObject* m_pIdleContext = nullptr;
    bool m_bIdleDue = true;
};

// The command id an action stands for (0 for none).
UINT CommandIdOf(const QAction* action);
