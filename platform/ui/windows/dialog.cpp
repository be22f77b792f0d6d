/*
 * Implements dialogs on Qt: CreateDialogWindow makes a QDialog whose Enter, F1, Esc and close box
 * become commands or WM_CLOSE sent through the dialog's notifier. It then runs BuildTemplate, tab
 * ordering, radio grouping, default-button marking and OnInitDialog, in that order. AddControl
 * wraps each widget in a CWnd subclass chosen by widget type and keeps it in creation order and,
 * for usable ids, in an id map that every by-id call searches. DoModal hands the dialog to the
 * installed modal hook, whose default runs StartModal and a QDialog::exec loop ended by EndDialog,
 * then destroys the window and re-enables the owner. UpdateData runs DoDataExchange, whose DDX and
 * DDV helpers end on the first bad field by throwing from CDataExchange::Fail.
 */
#include "platform/ui/windows/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "platform/core/message_queue.h"
#include "platform/ui/controls/empty_focus_mark.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/dlg_notifier.h"
#include "platform/ui/windows/focus.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/tab_stops.h"
#include "res/command_ids.h"

namespace {

// The QDialog of a CDialog: keys, Esc and the close box become the
// framework's commands, sent through the dialog's window procedure.
class CQtDialog : public QDialog {
public:
    // The notifier is held as a QPointer, so once it is destroyed the commands and closes below
    // are dropped instead of reaching a dead object.
    CQtDialog(CDlgNotifier* notifier, QWidget* parent) : QDialog(parent), m_notifier(notifier) {}

    // OK goes through the IDOK command, so mapped handlers and OnOK decide whether the dialog
    // ends; reject becomes WM_CLOSE, which WindowProc turns into Cancel.
    void accept() override { Command(IDOK); }
    void reject() override { Close(); }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();  // the dialog decides, by EndDialog or DestroyWindow
        Close();
    }
    void showEvent(QShowEvent* e) override {
        // A dialog keeps the size it opens with, as a dialog frame does: the
        // window manager then offers no resize handle along its bottom edge.
        if (isWindow()) setFixedSize(size());
        // Opened from the keyboard, it marks its first focus at once (Qt
        // shows the mark only after a Tab within the window).
        if (isWindow() && KeyboardInUse()) setAttribute(Qt::WA_KeyboardFocusChange);
        QDialog::showEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Keypad Enter carries the keypad modifier, so it counts as plain too.
        bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
        if (e->key() == Qt::Key_F1 && plain) {
            Command(ID_HELP);
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
            // The focused push button is the default one while it has the
            // focus (page buttons included); otherwise the dialog's is, so a
            // page's button never keeps Enter from the sheet's OK.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            if (focused && focused->isVisible() && focused->isEnabled())
                focused->click();
            else if (m_notifier)
                m_notifier->Send(WM_KEYDOWN, VK_RETURN, 0);
            return;
        }
        QDialog::keyPressEvent(e);  // Esc ends in reject()
    }

private:
    // A BN_CLICKED command with no control handle, as from a button that is not there.
    void Command(int id) {
        if (m_notifier) m_notifier->Notify(id, BN_CLICKED, 0);
    }
    void Close() {
        if (m_notifier) m_notifier->Send(WM_CLOSE, 0, 0);
    }
    QPointer<CDlgNotifier> m_notifier;
};

// Thrown by CDataExchange::Fail and caught only in UpdateData, which turns it into FALSE.
struct DdxFailure {};

// Average letter width, rounded: width/26 is twice the average, so +1 and /2 rounds it, e.g. 364
// pixels gives 364/26=14, then (14+1)/2=7.
int BaseUnitX() {
    QFontMetrics fm(QApplication::font());
    int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (width / 26 + 1) / 2;
}

// Accepts leading spaces, a '-' only when allowed, at least one digit and trailing spaces, nothing
// else, so "+5", "1.0" and "" fail and " -12 " gives -12. The limit is checked after each digit,
// so v never grows past limit*10+9 and cannot overflow; limitNeg is the magnitude allowed for a
// negative number. On failure value is left as it was.
bool ParseDecimal(const std::string& text, bool allowMinus, long long limitPos, long long limitNeg,
                  long long& value) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool neg = false;
    if (allowMinus && i < n && text[i] == '-') {
        neg = true;
        ++i;
    }
    std::size_t digits = i;
    long long v = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        if (v > (neg ? limitNeg : limitPos)) return false;
        ++i;
    }
    if (i == digits) return false;
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;
    value = neg ? -v : v;
    return true;
}

}  // namespace

// --- Creation and destruction ---------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

// Busy is read before DestroyWindow detaches the notifier; release() hands the notifier to Qt's
// deferred delete, so it is not freed while its call is still on the stack.
CDialog::~CDialog() {
    bool busy = m_pNotifier && m_pNotifier->IsBusy();
    DestroyWindow();
    // Destroyed from inside one of its own notifications: let the notifier
    // finish the call it is in.
    if (busy) m_pNotifier.release()->deleteLater();
}

QWidget* CDialog::CreateDialogWidget(QWidget* pParent) {
    return new CQtDialog(m_pNotifier.get(), pParent);
}

// Adds no controls; a dialog built by this alone has none.
void CDialog::BuildTemplate() {}

namespace {

// The arrow keys on a radio button go to the next (Down, Right) or previous
// (Up, Left) button of its group that can take the focus, round at the ends,
// and check it as a click would, with its BN_CLICKED: the desktop's dialogs
// do so. Qt's own arrows check only when the button left was checked, and
// stop at the ends.
class CRadioArrows : public QObject {
public:
    using QObject::QObject;

protected:
    // Only plain arrows are handled, keypad ones included. Indexes wrap with ((at+step*i)%n+n)%n:
    // n=3, at=0, Up gives (-1%3+3)%3=2. Disabled or hidden buttons are skipped, and an arrow is
    // consumed even when no other button qualifies.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) return EnterAtChoice(o, static_cast<QFocusEvent*>(e));
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        int step = 0;
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right) step = 1;
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Left) step = -1;
        auto* radio = qobject_cast<QRadioButton*>(o);
        if (!step || !radio || !radio->group()) return false;
        const QList<QAbstractButton*> buttons = radio->group()->buttons();
        const qsizetype n = buttons.size();
        const qsizetype at = buttons.indexOf(radio);
        for (qsizetype i = 1; i < n; ++i) {
            QAbstractButton* next = buttons[((at + step * i) % n + n) % n];
            if (!next->isEnabled() || !next->isVisibleTo(radio->window())) continue;
            // m_bMoving stops EnterAtChoice from redirecting the focus this very move sets.
            m_bMoving = true;
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            m_bMoving = false;
            // click() checks the button and emits its click as a user's would, but only for a
            // button not yet checked.
            if (!next->isChecked()) next->click();
            break;
        }
        return true;
    }

    // Tab or Shift+Tab into the group lands on its checked button, from
    // either side, as the dialog manager enters a group.
    bool EnterAtChoice(QObject* o, QFocusEvent* f) const {
        // Acts only on Tab or Backtab focus into an unchecked button of an exclusive group whose
        // checked button can take the focus.
        if (m_bMoving) return false;
        if (f->reason() != Qt::TabFocusReason && f->reason() != Qt::BacktabFocusReason)
            return false;
        auto* radio = qobject_cast<QRadioButton*>(o);
        if (!radio || radio->isChecked() || !radio->group() || !radio->group()->exclusive())
            return false;
        QAbstractButton* checked = radio->group()->checkedButton();
        if (!checked || !checked->isEnabled() || !checked->isVisibleTo(radio->window()))
            return false;
        checked->setFocus(f->reason());
        return true;
    }

    bool m_bMoving = false;
};

// A frame starts a group of radio buttons, as the group box does in a
// template: the buttons in one frame (or in none) are exclusive among
// themselves, wherever a row's holder put them. Qt's own exclusivity goes by
// parent widget, which splits a frame's buttons and joins two frames'.
void GroupRadioButtons(QWidget* dialog, const std::vector<CWnd*>& controls) {
    // Each radio's frame is its nearest QGroupBox ancestor, else the dialog. Radios already in a
    // group are left alone. The groups and the one shared filter are children of the dialog and go
    // with it.
    std::map<QWidget*, QButtonGroup*> groups;
    CRadioArrows* arrows = nullptr;
    for (CWnd* c : controls) {
        auto* radio = qobject_cast<QRadioButton*>(c->GetWidget());
        if (!radio || radio->group()) continue;
        QWidget* frame = radio->parentWidget();
        while (frame && frame != dialog && !qobject_cast<QGroupBox*>(frame))
            frame = frame->parentWidget();
        QButtonGroup*& group = groups[frame];
        if (!group) group = new QButtonGroup(dialog);
        group->addButton(radio);
        if (!arrows) arrows = new CRadioArrows(dialog);
        radio->installEventFilter(arrows);
    }
}

// What the dialog manager does when OnInitDialog leaves the focus to it:
// the first tab stop takes it, and a single-line edit there has its text
// selected, so that what the user types replaces the text offered.
void FocusFirstTabStop(QWidget* dialog) {
    // TabFocusReason means an unchecked radio button here is redirected to its group's checked one
    // by the radio filter; only a QLineEdit that keeps the focus has its text selected.
    QWidget* first = FirstTabStop(dialog);
    if (!first) return;
    first->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
}

}  // namespace

// FALSE when a window already exists or when the process has no QApplication, such as a
// console-only run, which is reported on stderr.
BOOL CDialog::CreateDialogWindow(CWnd* pParent) {
    if (GetWidget()) return FALSE;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "dialog %u: no QApplication, no window\n", m_nIDTemplate);
        return FALSE;
    }
    // Owner is the parent's top-level window, else the main window, and never the dialog itself.
    CWnd* owner = pParent ? pParent->GetTopLevelParent() : AfxGetMainWnd();
    if (owner == this) owner = nullptr;
    // The notifier is made once and attached again on each creation, so a dialog created,
    // destroyed and recreated keeps the same notifier.
    if (!m_pNotifier) m_pNotifier = std::make_unique<CDlgNotifier>(GetSafeHwnd());
    m_pNotifier->Attach(GetSafeHwnd());
    QWidget* w = CreateDialogWidget(owner ? owner->GetWidget() : nullptr);
    if (!w) return FALSE;
    m_pQtDialog = qobject_cast<QDialog*>(w);
    AttachWidget(w, 0, pParent);
    // Every dialog opens centred on its owner, inside the screen; its own
    // OnInitDialog may choose another window to centre on.
    if (w->isWindow()) CenterWindow();
    // Controls exist only after BuildTemplate, so tab ordering, radio grouping and the default
    // button follow it; marking the default before OnInitDialog lets SetDefID there override it.
    BuildTemplate();
    OrderPairTabStops(w);
    GroupRadioButtons(w, m_order);
    ShowDefaultButton();
    // The first tab stop gets the focus only when OnInitDialog returns TRUE and has set no focus
    // itself.
    if (OnInitDialog() && w->isWindow() && !w->focusWidget()) FocusFirstTabStop(w);
    return TRUE;
}

// Builds the template into a throwaway widget, reads its minimumSizeHint and destroys it again;
// OnInitDialog never runs. An empty size comes back when a window already exists or there is no
// QApplication.
QSize CDialog::MeasureTemplate(CWnd* pParent) {
    if (GetWidget() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    if (!m_pNotifier) m_pNotifier = std::make_unique<CDlgNotifier>(GetSafeHwnd());
    m_pNotifier->Attach(GetSafeHwnd());
    QWidget* w = CreateDialogWidget(pParent ? pParent->GetWidget() : nullptr);
    if (!w) return {};
    AttachWidget(w, 0, pParent);
    BuildTemplate();
    const QSize size = w->minimumSizeHint();
    DestroyWindow();
    return size;
}

// A zero id or null parent keeps the earlier values; the window is modeless.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (nIDTemplate) m_nIDTemplate = nIDTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    m_bModal = false;
    return CreateDialogWindow(m_pParentWnd);
}

// The notifier is detached first so no further notification reaches the controls, and the wrappers
// go before the widget they point into; FALSE when there is no window.
BOOL CDialog::DestroyWindow() {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    bool busy = m_pNotifier && m_pNotifier->IsBusy();
    if (m_pNotifier) m_pNotifier->Detach();
    m_order.clear();
    m_controls.clear();  // wrappers first: they do not own their widgets
    m_unnamed.clear();
    DetachWidget();
    m_pQtDialog = nullptr;
    if (busy) {
        // A widget of this dialog is still inside the signal that led here.
        w->hide();
        w->deleteLater();
    } else {
        delete w;
    }
    return TRUE;
}

// --- Modal runs -----------------------------------------------------------

INT_PTR CDialog::DoModal() {
    // As on Windows, the owner takes no input while its modal dialog runs;
    // code that asks IsWindowEnabled() of it sees that.
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    // The owner is disabled only if it was enabled, so only then is it re-enabled afterwards; an
    // already disabled owner stays so.
    bool disabledOwner = owner && owner != this && owner->GetWidget() && owner->IsWindowEnabled();
    if (disabledOwner) owner->EnableWindow(FALSE);
    CFocusKeeper focus;
    std::vector<QPointer<QWidget>> aside;
    // Visible top-level windows marked kStepsAside are hidden for the run and tagged
    // kSteppedAside. One is shown again only if it still exists and still carries the tag, so code
    // that clears the tag during the run keeps it hidden.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->property(kStepsAside).toBool() && top != GetWidget()) {
                top->hide();
                top->setProperty(kSteppedAside, true);
                aside.emplace_back(top);
            }
    // The installed modal hook decides how the dialog runs and what it returns: the default one
    // below, or a test's scripted one.
    INT_PTR result = ModalHook().RunModal(*this);
    for (const QPointer<QWidget>& w : aside)
        if (w && w->property(kSteppedAside).toBool()) {
            w->setProperty(kSteppedAside, QVariant());
            w->show();
        }
    if (disabledOwner) owner->EnableWindow(TRUE);
    // The window is destroyed whatever the hook did, then the modal flags are cleared and the
    // earlier focus restored last.
    DestroyWindow();
    m_bModal = m_bModalRunning = false;
    focus.Restore();
    return result;
}

// The result stays -1 until EndDialog sets one; when creation fails the run is marked over, so
// RunModalLoop returns -1.
BOOL CDialog::StartModal() {
    m_bModal = true;
    m_bModalRunning = true;
    m_nModalResult = -1;
    if (!CreateDialogWindow(m_pParentWnd)) {
        m_bModalRunning = false;
        return FALSE;
    }
    return TRUE;
}

INT_PTR CDialog::RunModalLoop() {
    // EndDialog may already have run, e.g. from OnInitDialog: its result comes back without
    // entering a loop.
    if (!m_bModalRunning) return m_nModalResult;
    if (!m_pQtDialog) {
        EndDialog(-1);
        return -1;
    }
    m_bInQtLoop = true;
    m_pQtDialog->setModal(true);
    m_pQtDialog->exec();
    m_bInQtLoop = false;
    // The loop ended without EndDialog, e.g. the dialog was closed some other way: it counts as
    // Cancel.
    if (m_bModalRunning) EndDialog(IDCANCEL);  // the loop ended some other way
    return m_nModalResult;
}

// Modal: records the result and quits exec if inside it; before the loop it only marks the run
// over. Modeless: the window is hidden, not destroyed.
void CDialog::EndDialog(INT_PTR nResult) {
    m_nModalResult = nResult;
    if (m_bModal) {
        m_bModalRunning = false;
        if (m_bInQtLoop && m_pQtDialog) m_pQtDialog->done(0);
    } else if (QWidget* w = GetWidget()) {
        w->hide();
    }
}

// --- Messages and commands ----------------------------------------------

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_NOTIFY: {
            LRESULT result = 0;
            OnNotify(wParam, lParam, &result);
            return result;
        }
        case WM_KEYDOWN:
            // Enter from the QDialog's key handler.
            if (wParam == VK_RETURN) PressDefaultButton();
            return 0;
        // Without a Cancel button, closing still sends IDCANCEL; only a present but disabled one
        // makes it beep instead.
        case WM_CLOSE: {
            // Closing is Cancel, unless the Cancel button is disabled.
            CWnd* cancel = GetDlgItem(IDCANCEL);
            if (cancel && !cancel->IsWindowEnabled()) {
                MessageBeep(0);
                return 0;
            }
            SendCommand(IDCANCEL);
            return 0;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

// One handler per id and code: mapping again replaces the earlier one.
void CDialog::MapControl(WORD code, UINT nID, Handler handler) {
    m_handlers[{nID, code}] = std::move(handler);
}

void CDialog::MapNotify(UINT code, UINT nID, NotifyHandler handler) {
    m_notifyHandlers[{nID, code}] = std::move(handler);
}

BOOL CDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    // Only mapped notifications are handled; FALSE otherwise, with *pResult untouched.
    auto it = m_notifyHandlers.find({static_cast<UINT>(hdr->idFrom), hdr->code});
    if (it == m_notifyHandlers.end()) return FALSE;
    // Copied before the call, so a handler may change the map.
    NotifyHandler h = it->second;
    h(hdr, pResult);
    return TRUE;
}

// Mapped handlers come first, so mapping IDOK with BN_CLICKED replaces OnOK; both help ids reach
// OnHelp.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    UINT id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    auto it = m_handlers.find({id, code});
    if (it != m_handlers.end()) {
        Handler h = it->second;  // a handler may change the map
        h();
        return TRUE;
    }
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        case IDHELP:
        case ID_HELP:
            OnHelp();
            return TRUE;
        default:
            return FALSE;
    }
}

// lParam is the control's handle, or 0 for an id that is not registered; the command goes through
// SendMessage and reaches WindowProc.
void CDialog::SendCommand(int nID, WORD code) {
    CWnd* c = Find(nID);
    SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), code),
                static_cast<LPARAM>(c ? c->GetSafeHwnd() : 0));
}

// Loads member values into the controls; TRUE lets CreateDialogWindow give the focus to the first
// tab stop.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation keeps the dialog open, with the focus on the bad field.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnHelp() {
    AfxWinHelp(m_nIDHelp, HELP_CONTEXT);
}

void CDialog::DoDataExchange(CDataExchange*) {}

// Controls exchanged before the failing one have already been read or written when FALSE comes
// back.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DdxFailure&) {
        return FALSE;
    }
    return TRUE;
}

// --- Controls by id -------------------------------------------------------

CWnd* CDialog::AddControl(int nID, QWidget* w) {
    // The wrapper class follows the widget type; QAbstractButton covers push, check and radio
    // buttons alike, and a list widget also gets the empty-focus mark.
    std::unique_ptr<CWnd> c;
    if (qobject_cast<QAbstractButton*>(w))
        c = std::make_unique<CButton>();
    else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        c = std::make_unique<CEdit>();
    else if (qobject_cast<QComboBox*>(w))
        c = std::make_unique<CComboBox>();
    else if (auto* list = qobject_cast<QListWidget*>(w)) {
        c = std::make_unique<CListBox>();
        CEmptyFocusMark::Attach(list);
    } else if (qobject_cast<QLabel*>(w))
        c = std::make_unique<CStatic>();
    else
        c = std::make_unique<CWnd>();
    return AddControl(nID, std::move(c), w);
}

// Null without a dialog window or widget. A widget without a parent is parented to the dialog. Ids
// -1 and 0 and repeated ids go to m_unnamed: they keep their place in creation order but Find
// never returns them, e.g. a second 1001 is logged and Find(1001) gives the first.
CWnd* CDialog::AddControl(int nID, std::unique_ptr<CWnd> control, QWidget* w) {
    if (!GetWidget() || !w || !control) return nullptr;
    if (!w->parent()) w->setParent(GetWidget());
    control->AttachWidget(w, nID, this);
    control->ConnectNotifications(*m_pNotifier);
    CWnd* raw = control.get();
    m_order.push_back(raw);
    // A label's mnemonic passes the focus to the next control.
    if (auto* label = qobject_cast<QLabel*>(w)) FocusNextOnMnemonic(label);
    // -1 is the id of statics nobody addresses; a duplicate id is found first-come.
    if (nID == -1 || nID == 0 || m_controls.count(nID)) {
        if (nID != -1 && nID != 0)
            std::fprintf(stderr, "dialog %u: control id %d registered twice\n", m_nIDTemplate, nID);
        m_unnamed.push_back(std::move(control));
    } else {
        m_controls[nID] = std::move(control);
    }
    return raw;
}

CWnd* CDialog::Find(int nID) const {
    auto it = m_controls.find(nID);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// Null also when the control is of another type, e.g. GetButton on an edit's id.
template <class T>
T* CDialog::FindAs(int nID) const {
    return dynamic_cast<T*>(Find(nID));
}

CWnd* CDialog::GetDlgItem(int nID) const {
    return Find(nID);
}
CButton* CDialog::GetButton(int nID) const {
    return FindAs<CButton>(nID);
}
CEdit* CDialog::GetEdit(int nID) const {
    return FindAs<CEdit>(nID);
}
CComboBox* CDialog::GetComboBox(int nID) const {
    return FindAs<CComboBox>(nID);
}
CListBox* CDialog::GetListBox(int nID) const {
    return FindAs<CListBox>(nID);
}

void CDialog::SetDlgItemText(int nID, const std::string& text) {
    if (CWnd* c = Find(nID)) c->SetWindowText(text);
}

std::string CDialog::GetDlgItemText(int nID) const {
    CWnd* c = Find(nID);
    return c ? c->GetWindowText() : std::string();
}

// The length is that of the std::string in bytes.
int CDialog::GetDlgItemText(int nID, std::string& text) const {
    text = GetDlgItemText(nID);
    return static_cast<int>(text.size());
}

// Signed shows the bits as an int, so 0xFFFFFFFF appears as "-1".
void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    SetDlgItemText(nID,
                   bSigned ? std::to_string(static_cast<int>(nValue)) : std::to_string(nValue));
}

// Unsigned takes 0..UINT_MAX and no minus; signed takes -2147483648..INT_MAX. A signed -5 comes
// back converted to UINT, 4294967291. A missing control or bad text gives 0 and *lpTrans FALSE.
UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    long long v = 0;
    bool ok = Find(nID) &&
              ParseDecimal(GetDlgItemText(nID), bSigned != FALSE, bSigned ? INT_MAX : UINT_MAX,
                           -static_cast<long long>(INT_MIN), v);
    if (lpTrans) *lpTrans = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CButton* b = GetButton(nIDButton)) b->SetCheck(static_cast<int>(nCheck));
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const {
    CButton* b = GetButton(nIDButton);
    return b ? static_cast<UINT>(b->GetCheck()) : BST_UNCHECKED;
}

// Walks all controls in creation order, so any button whose id is in range is set, check boxes
// included, not just radio buttons.
void CDialog::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
    for (CWnd* c : m_order) {
        int id = c->GetDlgCtrlID();
        if (id < nIDFirst || id > nIDLast) continue;
        if (auto* b = dynamic_cast<CButton*>(c))
            b->SetCheck(id == nIDCheck ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The lowest checked id in the range, or 0 when none is; only registered ids are asked.
int CDialog::GetCheckedRadioButton(int nIDFirst, int nIDLast) const {
    for (int id = nIDFirst; id <= nIDLast; ++id)
        if (CButton* b = GetButton(id); b && b->GetCheck() == static_cast<int>(BST_CHECKED))
            return id;
    return 0;
}

BOOL CDialog::EnableDlgItem(int nID, BOOL bEnable) {
    CWnd* c = Find(nID);
    return c ? c->EnableWindow(bEnable) : FALSE;
}

BOOL CDialog::ShowDlgItem(int nID, int nCmdShow) {
    CWnd* c = Find(nID);
    return c ? c->ShowWindow(nCmdShow) : FALSE;
}

void CDialog::SetDefID(UINT nID) {
    m_nDefID = nID;
    ShowDefaultButton();
}

// Each push button's default mark is set from whether its id equals m_nDefID, so at most one is
// marked and none when the id matches no push button.
void CDialog::ShowDefaultButton() {
    // A page's buttons live in its sheet's window: only the window's own
    // dialog marks its default button.
    QWidget* w = GetWidget();
    if (!w || !w->isWindow()) return;
    for (CWnd* c : m_order)
        if (auto* b = qobject_cast<QPushButton*>(c->GetWidget()))
            b->setDefault(c->GetDlgCtrlID() == static_cast<int>(m_nDefID));
}

void CDialog::PressDefaultButton() {
    // A disabled default button takes Enter and does nothing; without one
    // the command goes anyway, as it would for IDOK.
    CWnd* b = Find(static_cast<int>(m_nDefID));
    // A missing default button does not stop the command: it is sent with lParam 0.
    if (b && !b->IsWindowEnabled()) return;
    SendCommand(static_cast<int>(m_nDefID));
}

// Lifts the fixed size showEvent set so adjustSize can change it, then fixes the new size again.
void CDialog::ResizeToContents() {
    QWidget* w = GetWidget();
    if (!w) return;
    const QRect before = w->geometry();
    const bool fixed = w->isWindow() && w->minimumSize() == w->maximumSize();
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QLayout* l = w->layout()) l->activate();
    w->adjustSize();
    if (w->isWindow() && w->isVisible()) {
        // A step that shows more grows the window around its centre, never narrower.
        QSize size = w->size();
        // Width never shrinks for a shown window; height follows the contents.
        size.setWidth(std::max(size.width(), before.width()));
        w->resize(size);
        QRect now(QPoint(), size);
        now.moveCenter(before.center());
        // move() places the frame while geometry() is the client area, so the frame's offset is
        // subtracted: centre (400,300) and size 300x200 put the client's top-left at (250,200).
        w->move(now.topLeft() - (w->geometry().topLeft() - w->pos()));
    }
    if (fixed) w->setFixedSize(w->size());
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    // An edit also has its whole text selected, as dialogs do for a field being corrected.
    if (auto* e = dynamic_cast<CEdit*>(pWndCtrl)) e->SetSel(0, -1);
}

int CDialog::DluToPixelsX(int dlu) {
    // Rounds dlu*base/4: base 7 and 10 DLUs give (70+2)/4=18 pixels.
    return (dlu * BaseUnitX() + 2) / 4;
}

int CDialog::DluToPixelsY(int dlu) {
    // Rounds dlu*height/8: font height 16 and 14 DLUs give (224+4)/8=28 pixels.
    return (dlu * QFontMetrics(QApplication::font()).height() + 4) / 8;
}

// --- The default modal hook -----------------------------------------------

namespace {

class CQtModalHook : public CModalHook {
public:
    INT_PTR RunModal(CDialog& dlg) override {
        if (!dlg.StartModal()) return -1;
        // Without a display the dialog is cancelled, unless OnInitDialog already ended it, and the
        // recorded result is returned.
        if (!IsInteractiveUi()) {
            // Nobody could ever press a button here (no display): cancel.
            std::fprintf(stderr, "dialog %u: not interactive, cancelled\n", dlg.GetTemplateId());
            if (dlg.ContinueModal()) dlg.EndDialog(IDCANCEL);
            return dlg.GetModalResult();
        }
        return dlg.RunModalLoop();
    }
};

}  // namespace

// One shared instance for the whole process.
CModalHook& DefaultModalHook() {
    static CQtModalHook hook;
    return hook;
}

// --- Data exchange ------------------------------------------------------

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    // Remembered so that Fail and DDV_MaxChars act on the last prepared control: a DDV call must
    // follow its DDX call.
    m_idLastControl = nIDC;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

void CDataExchange::Fail() {
    // Only when saving does the bad control take the focus, with an edit's text selected; the
    // throw ends the exchange in every case.
    if (m_bSaveAndValidate) {
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) m_pDlgWnd->GotoDlgCtrl(c);
    }
    throw DdxFailure{};
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(nIDC);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, std::to_string(value));
        return;
    }
    long long v = 0;
    // A bad number shows the box and Fail throws, so value keeps its old contents.
    if (!ParseDecimal(pDX->m_pDlgWnd->GetDlgItemText(nIDC), true, INT_MAX,
                      -static_cast<long long>(INT_MIN), v)) {
        AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, std::to_string(value));
        return;
    }
    long long v = 0;
    // No minus sign is taken, so "-1" is rejected rather than wrapped.
    if (!ParseDecimal(pDX->m_pDlgWnd->GetDlgItemText(nIDC), false, UINT_MAX, 0, v)) {
        AfxMessageBox("Please enter a positive integer.", MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = static_cast<UINT>(v);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    pDX->PrepareCtrl(nIDC);
    // On load, values outside 0..2 are shown unchecked, e.g. 5; 2 is the indeterminate state.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC));
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, value >= 0 && value <= 2 ? value : 0);
}

// The group starts at nIDC and runs through the following controls in creation order while they
// are radio buttons. Radios 2001, 2002, 2003 then an edit, with 2002 checked, saves 1. Saving
// gives -1 when none is checked or nIDC is missing; loading -1 unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    pDX->PrepareCtrl(nIDC);
    const std::vector<CWnd*>& all = pDX->m_pDlgWnd->GetControls();
    auto it =
        std::find_if(all.begin(), all.end(), [&](CWnd* c) { return c->GetDlgCtrlID() == nIDC; });
    if (pDX->m_bSaveAndValidate) value = -1;
    for (int index = 0; it != all.end(); ++it, ++index) {
        auto* b = dynamic_cast<CButton*>(*it);
        if (!b || !qobject_cast<QRadioButton*>(b->GetWidget())) break;
        if (pDX->m_bSaveAndValidate) {
            if (b->GetCheck() == static_cast<int>(BST_CHECKED) && value < 0) value = index;
        } else {
            b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    // A control that is not a combo box is skipped in both directions.
    CComboBox* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value) {
    CComboBox* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
    } else if (c->SelectString(-1, value) == CB_ERR) {
        c->SetWindowText(value);  // an editable combo shows it anyway
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    CListBox* l = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (!l) return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    // On load the last prepared control, if an edit, is limited to nChars; on save the count is in
    // UTF-16 units, so "é" counts 1 although UTF-8 holds it in 2 bytes.
    if (!pDX->m_bSaveAndValidate) {
        if (auto* e = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)))
            e->LimitText(nChars);
        return;
    }
    if (QString::fromStdString(value).size() > nChars) {
        AfxMessageBox("Enter no more than " + std::to_string(nChars) + " characters.",
                      MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // Loading never checks the range.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    AfxMessageBox("Please enter an integer between " + std::to_string(minVal) + " and " +
                      std::to_string(maxVal) + ".",
                  MB_ICONEXCLAMATION);
    pDX->Fail();
}
