/*
 * Binds commands identified by number to Qt actions and sends them to a window as WM_COMMAND. Each
 * manager registers itself under its target's handle and keeps a text, prompt and image per id. It
 * tags every action it creates with its id, so menus, idle passes and accelerators can find that
 * id's update rule. Rules run through CActionCmdUI before a menu shows, on each idle pass after
 * the event loop woke, for status bar panes, and before an accelerator dispatches. Every
 * connection uses m_pContext as its context, so resetting it in the destructor cuts every lambda
 * that holds this.
 */
#include "platform/ui/bars/command_manager.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <mutex>

#include "platform/core/message_queue.h"
#include "platform/ui/bars/status_bar.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/wnd.h"

namespace {

// Name of the dynamic property that carries the command id on each action; CommandIdOf reads it
// back.
constexpr const char* kIdProperty = "corvaneCommandId";

// Guards the handle-to-manager map, which constructors, destructors and FromWindow all use.
std::mutex g_managersMu;
std::map<HWND, CCommandManager*>& Managers() {
    static std::map<HWND, CCommandManager*> managers;
    return managers;
}

// A rule's decisions applied to every action of one id.
class CActionCmdUI : public CCmdUI {
public:
    explicit CActionCmdUI(std::vector<QAction*> actions) : m_actions(std::move(actions)) {}
    void Enable(BOOL bOn) override {
        // Recorded for the caller: UpdateCommand returns it, and TranslateAccelerator dispatches
        // only while it stays TRUE.
        m_bEnabled = bOn;
        for (QAction* a : m_actions)
            if (a->isEnabled() != (bOn != FALSE)) a->setEnabled(bOn);
    }
    void SetCheck(int nCheck) override {
        for (QAction* a : m_actions) {
            // An action must be checkable before setChecked has any effect. Any nonzero nCheck,
            // including 2, shows as checked.
            if (!a->isCheckable()) a->setCheckable(true);
            if (a->isChecked() != (nCheck != 0)) a->setChecked(nCheck != 0);
        }
    }
    void SetRadio(BOOL bOn) override {
        for (QAction* a : m_actions) {
            // A menu draws a radio mark for an action of an exclusive group.
            if (!a->actionGroup()) {
                // The group is a child of the action, so it is destroyed with it;
                // ExclusiveOptional lets its action be unchecked again.
                auto* g = new QActionGroup(a);
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
                g->addAction(a);
            }
            if (!a->isCheckable()) a->setCheckable(true);
            if (a->isChecked() != (bOn != FALSE)) a->setChecked(bOn);
        }
    }
    void SetText(const std::string& text) override {
        QString t = QString::fromStdString(text);
        for (QAction* a : m_actions)
            if (a->text() != t) a->setText(t);
    }

private:
    std::vector<QAction*> m_actions;
};

// Cuts off the accelerator part after a tab and drops the mnemonic ampersands. Example: "&Open"
// followed by a tab and "Ctrl+O" becomes "Open".
QString ToolTipOf(const std::string& menuText) {
    QString t = QString::fromStdString(menuText);
    int tab = static_cast<int>(t.indexOf(QLatin1Char('\t')));
    if (tab >= 0) t.truncate(tab);
    t.remove(QLatin1Char('&'));
    return t;
}

}  // namespace

UINT CommandIdOf(const QAction* action) {
    return action ? action->property(kIdProperty).toUInt() : 0;
}

CCommandManager::CCommandManager(CWnd* pTarget)
    : m_pTarget(pTarget),
      m_hTarget(pTarget ? pTarget->GetSafeHwnd() : 0),
      m_pContext(std::make_unique<QObject>()) {
    std::lock_guard lock(g_managersMu);
    // A null target, or one without a handle, is not registered. A second manager for the same
    // handle replaces the first in the map.
    if (m_hTarget) Managers()[m_hTarget] = this;
}

CCommandManager::~CCommandManager() {
    // Shortcuts already destroyed with their widget leave a null pointer here, and deleting null
    // does nothing.
    for (auto& s : m_shortcuts) delete s.data();
    {
        std::lock_guard lock(g_managersMu);
        auto it = Managers().find(m_hTarget);
        // The entry is erased only if it still names this manager, so a later manager registered
        // under the same handle stays findable.
        if (it != Managers().end() && it->second == this) Managers().erase(it);
    }
    // Deleting the context object disconnects every action, shortcut, idle and menu lambda and
    // deletes the leave filters, before the members they use are destroyed.
    m_pContext.reset();
}

CCommandManager* CCommandManager::FromWindow(HWND hWnd) {
    std::lock_guard lock(g_managersMu);
    auto it = Managers().find(hWnd);
    return it == Managers().end() ? nullptr : it->second;
}

// --- Texts and images -------------------------------------------------------

void CCommandManager::SetCommandText(UINT nID, const std::string& text) {
    // operator[] creates the entry if the id had none; actions already made take the new text and
    // tooltip at once.
    m_commands[nID].text = text;
    for (QAction* a : GetActions(nID)) {
        a->setText(QString::fromStdString(text));
        a->setToolTip(ToolTipOf(text));
    }
}

std::string CCommandManager::GetCommandText(UINT nID) const {
    auto it = m_commands.find(nID);
    return it == m_commands.end() ? std::string() : it->second.text;
}

void CCommandManager::SetCommandPrompt(UINT nID, const std::string& prompt) {
    // Only stored here; ShowPrompt hands it to the sink when an action of the id is hovered.
    m_commands[nID].prompt = prompt;
}

std::string CCommandManager::GetCommandPrompt(UINT nID) const {
    auto it = m_commands.find(nID);
    return it == m_commands.end() ? std::string() : it->second.prompt;
}

void CCommandManager::SetCommandImage(UINT nID, const QPixmap& image) {
    m_commands[nID].image = image;
    // A null pixmap clears the icon.
    for (QAction* a : GetActions(nID)) a->setIcon(image.isNull() ? QIcon() : QIcon(image));
}

void CCommandManager::SetCommandImages(const std::vector<UINT>& buttons, const CImageList& images) {
    // i counts images, not buttons: separators (id 0) take no image. Example: buttons 10, 0, 11
    // give 10 image 0 and 11 image 1. A null image still uses up its index.
    int i = 0;
    for (UINT id : buttons) {
        if (id == 0) continue;
        QPixmap img = images.GetImage(i++);
        if (!img.isNull()) SetCommandImage(id, img);
    }
}

QPixmap CCommandManager::GetCommandImage(UINT nID) const {
    auto it = m_commands.find(nID);
    return it == m_commands.end() ? QPixmap() : it->second.image;
}

// --- Actions ----------------------------------------------------------------

void CCommandManager::Track(QAction* a, UINT nID) {
    // Forget the actions that went.
    for (auto it = m_actions.begin(); it != m_actions.end();)
        it = it->second ? std::next(it) : m_actions.erase(it);
    // One id may have many actions, one per menu or toolbar that shows it; entries whose action
    // was destroyed are pruned above on each new action.
    m_actions.emplace(nID, a);
}

QAction* CCommandManager::CreateAction(UINT nID, QObject* pParent, const std::string& text) {
    // An empty text falls back to the stored command text, which is itself empty if none was set.
    std::string t = text.empty() ? GetCommandText(nID) : text;
    auto* a = new QAction(QString::fromStdString(t), pParent);
    a->setProperty(kIdProperty, nID);
    a->setToolTip(ToolTipOf(t));
    QPixmap img = GetCommandImage(nID);
    if (!img.isNull()) a->setIcon(QIcon(img));
    // Triggering sends notification code 0; accelerators send 1.
    QObject::connect(a, &QAction::triggered, m_pContext.get(), [this, nID] { Dispatch(nID, 0); });
    QObject::connect(a, &QAction::hovered, m_pContext.get(), [this, nID] { ShowPrompt(nID); });
    Track(a, nID);
    return a;
}

std::vector<QAction*> CCommandManager::GetActions(UINT nID) const {
    std::vector<QAction*> out;
    auto [b, e] = m_actions.equal_range(nID);
    for (auto it = b; it != e; ++it)
        if (it->second) out.push_back(it->second.data());
    return out;
}

void CCommandManager::Dispatch(UINT nID, WORD code) const {
    // Nothing is sent without a target handle or for id 0. The id goes into the low word, so only
    // its low 16 bits reach the window.
    if (m_hTarget && nID)
        SendMessage(m_hTarget, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), code), 0);
}

// --- Update rules -----------------------------------------------------------

void CCommandManager::SetUpdateRule(UINT nID, UpdateRule rule) {
    // An empty rule removes the id's rule, and the command then follows its actions' own state.
    if (rule)
        m_rules[nID] = std::move(rule);
    else
        m_rules.erase(nID);
}

BOOL CCommandManager::UpdateCommand(UINT nID) {
    auto it = m_rules.find(nID);
    if (it == m_rules.end()) {
        // No rule: the command is as its actions are.
        std::vector<QAction*> actions = GetActions(nID);
        // Example: with no rule and no actions the result is TRUE, so an accelerator for such an
        // id still dispatches.
        return actions.empty() || actions.front()->isEnabled();
    }
    CActionCmdUI ui(GetActions(nID));
    ui.m_nID = nID;
    UpdateRule rule = it->second;  // a rule may change the rules
    rule(&ui);
    return ui.m_bEnabled;
}

void CCommandManager::UpdateActions(const QList<QAction*>& actions) {
    std::vector<UINT> ids;
    for (QAction* a : actions) {
        UINT id = CommandIdOf(a);
        // Id 0, which untagged actions read as, is skipped. Each id runs its rule once, however
        // many of its actions the menu holds.
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    for (UINT id : ids) {
        auto it = m_rules.find(id);
        if (it == m_rules.end()) continue;
        // Only this menu's actions of the id: other menus update when they open.
        std::vector<QAction*> mine;
        for (QAction* a : actions)
            if (CommandIdOf(a) == id) mine.push_back(a);
        CActionCmdUI ui(mine);
        ui.m_nID = id;
        UpdateRule rule = it->second;
        rule(&ui);
    }
}

void CCommandManager::OnIdle() {
    std::vector<UINT> ids;
    // The ids are copied first because a rule may add or remove rules while the pass runs; ids
    // without live actions are skipped.
    for (const auto& [id, rule] : m_rules) ids.push_back(id);
    for (UINT id : ids)
        if (!GetActions(id).empty()) UpdateCommand(id);
    // Copied for the same reason: a rule may add or remove bars.
    std::vector<CStatusBar*> bars = m_statusBars;
    for (CStatusBar* bar : bars) {
        for (int i = 0; i < bar->GetCount(); ++i) {
            UINT id = bar->GetItemID(i);
            auto it = m_rules.find(id);
            // Panes with id 0, or with no rule, are left as they are.
            if (id == 0 || it == m_rules.end()) continue;
            UpdateRule rule = it->second;
            bar->UpdatePane(i, rule);
        }
    }
}

void CCommandManager::AddStatusBar(CStatusBar* pBar) {
    // Null and duplicate bars are ignored, so each bar is updated at most once per pass.
    if (pBar && std::find(m_statusBars.begin(), m_statusBars.end(), pBar) == m_statusBars.end())
        m_statusBars.push_back(pBar);
}

void CCommandManager::RemoveStatusBar(CStatusBar* pBar) {
    m_statusBars.erase(std::remove(m_statusBars.begin(), m_statusBars.end(), pBar),
                       m_statusBars.end());
}

void CCommandManager::EnableIdleUpdates(BOOL bEnable) {
    // Deleting the old context drops its two connections, so enabling twice never runs OnIdle
    // twice per pass.
    delete m_pIdleContext;
    m_pIdleContext = nullptr;
    if (!bEnable) return;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread());
    // A thread without an event dispatcher gets no idle updates.
    if (!d) return;
    // A child of m_pContext, so it also goes when the manager is destroyed.
    m_pIdleContext = new QObject(m_pContext.get());
    // After the queue woke up and ran empty again; a pass that changes
    // nothing wakes nobody, so this comes to rest.
    QObject::connect(d, &QAbstractEventDispatcher::awake, m_pIdleContext,
                     [this] { m_bIdleDue = true; });
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, m_pIdleContext, [this] {
        if (!m_bIdleDue) return;
        m_bIdleDue = false;
        OnIdle();
    });
}

// --- Accelerators -----------------------------------------------------------

void CCommandManager::AddAccelerator(const QKeySequence& key, UINT nID) {
    // Recorded even without a widget, so TranslateAccelerator still maps the key when it is called
    // directly.
    m_accels.emplace_back(key, nID);
    QWidget* w = m_pTarget ? m_pTarget->GetWidget() : nullptr;
    if (!w) return;
    auto* s = new QShortcut(key, w);
    // WindowShortcut fires while the target's window is active, whichever child has focus.
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, m_pContext.get(),
                     [this, key] { TranslateAccelerator(key); });
    m_shortcuts.emplace_back(s);
}

void CCommandManager::LoadAccelerators(const std::vector<AccelEntry>& table) {
    // Key texts are read as UTF-8 in QKeySequence's portable text form.
    for (const AccelEntry& e : table) AddAccelerator(QKeySequence(QString::fromUtf8(e.key)), e.nID);
}

BOOL CCommandManager::TranslateAccelerator(const QKeySequence& key) {
    for (const auto& [k, id] : m_accels) {
        if (k != key) continue;
        // Only the first entry for a key counts. A key whose command is disabled is still
        // consumed: TRUE is returned without dispatching.
        if (UpdateCommand(id)) Dispatch(id, 1);
        return TRUE;
    }
    return FALSE;
}

// --- Menus ------------------------------------------------------------------

void CCommandManager::AttachMenu(QMenu* pMenu) {
    if (!pMenu) return;
    QObject::connect(pMenu, &QMenu::aboutToShow, m_pContext.get(),
                     [this, m = QPointer<QMenu>(pMenu)] {
                         // Rules run just before the menu appears, and only for its own actions.
                         if (m) UpdateActions(m->actions());
                     });
    QObject::connect(pMenu, &QMenu::aboutToHide, m_pContext.get(), [this] {
        // Closing a menu sends the idle message to the sink, as leaving a watched widget does.
        if (m_sink) m_sink(m_idleMessage);
    });
}

namespace {

class CLeaveToIdle : public QObject {
public:
    CLeaveToIdle(QObject* owner, std::function<void()> idle)
        : QObject(owner), m_idle(std::move(idle)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Leave) m_idle();
        // Returning false lets the Leave event go on to the widget.
        return false;
    }

private:
    std::function<void()> m_idle;
};

}  // namespace

void CCommandManager::ShowIdleMessageOnLeave(QWidget* w) {
    if (!w) return;
    // Owned by the manager's context: it goes with the manager, whichever lives longer.
    w->installEventFilter(new CLeaveToIdle(m_pContext.get(), [this] {
        if (m_sink) m_sink(m_idleMessage);
    }));
}

void CCommandManager::ShowPrompt(UINT nID) {
    // An id with no prompt sends an empty string; nothing happens when no sink is set.
    if (m_sink) m_sink(GetCommandPrompt(nID));
}
