/*
 * Implements the control wrappers over Qt widgets and the notifier that carries their
 * notifications to the dialog. Each wrapper finds its widget by qobject_cast on every call, and it
 * returns the framework's error value or does nothing when the widget is of another class.
 * ConnectNotifications wires the widget's signals to CDlgNotifier::Notify, which sends WM_COMMAND
 * to the dialog. Programmatic changes to items and selections run under QSignalBlocker.
 * Single-line edits also get an event filter that routes typed characters through OnTypedChar, and
 * CTypingLimit caps their length in UTF-8 bytes.
 */
#include "platform/ui/controls/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/ui/controls/typing_limit.h"
#include "platform/ui/windows/dlg_notifier.h"

namespace {

// Treats the std::string as UTF-8.
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// Strictly less, ignoring case, so the sorted AddString places a new text after any existing items
// equal to it.
bool Before(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The framework's search order: from the item after start to the end, then
// from the top back to start. start -1 searches everything from the top.
template <class Match>
int SearchFrom(int count, int start, Match match) {
    if (count <= 0) return -1;
    if (start < -1 || start >= count) start = -1;
    for (int n = 0; n < count; ++n) {
        // Example: count 4 and start 2 check 3, 0, 1, 2 in that order; a start out of range, such
        // as 7 or -5, is treated as -1 and checks 0 to 3.
        int i = (start + 1 + n) % count;
        if (match(i)) return i;
    }
    return -1;
}

// Hands typed characters to their edit before the line edit takes them.
class CTypingFilter : public QObject {
public:
    CTypingFilter(QObject* parent, CEdit* edit) : QObject(parent), m_pEdit(edit) {}
    // Called from the CEdit destructor, because the widget owns the filter and can outlive the
    // wrapper; afterwards every event passes through untouched.
    void Forget() { m_pEdit = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true swallows paste keys, the context menu and middle-button presses and
        // releases before any key handling below.
        if (m_pEdit && m_pEdit->IgnoresPaste() && IsPaste(event)) return true;
        if (!m_pEdit || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts with Ctrl, Alt or Meta are not typing and reach the line edit unfiltered.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        UINT ch = 0;
        if (key->key() == Qt::Key_Backspace) {
            ch = 8;
        } else {
            const QString text = key->text();
            // Keys with no printable text, such as the arrows and Delete, pass through without
            // reaching OnTypedChar.
            if (text.isEmpty() || !text.at(0).isPrint()) return false;
            // Takes the first code point, so a character outside the BMP arrives whole rather than
            // as half of a surrogate pair.
            ch = text.toUcs4().value(0);
        }
        int start = 0, end = 0;
        m_pEdit->GetSel(start, end);
        // Consuming the event when OnTypedChar returns FALSE is what drops the character; the
        // selection passed is the one the character would replace.
        return !m_pEdit->OnTypedChar(ch, start, end);
    }

private:
    static bool IsPaste(QEvent* event) {
        switch (event->type()) {
            case QEvent::KeyPress:
                return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
            case QEvent::ContextMenu:
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
            default:
                return false;
        }
    }
    CEdit* m_pEdit;
};

}  // namespace

// --- CDlgNotifier ---------------------------------------------------------

LRESULT CDlgNotifier::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    // With no dialog handle nothing is sent and 0 is returned.
    if (!m_hDialog) return 0;
    // m_nBusy counts sends still in progress, so it is nonzero while the dialog handles a
    // notification, including nested ones.
    ++m_nBusy;
    LRESULT r = SendMessage(m_hDialog, message, wParam, lParam);
    --m_nBusy;
    return r;
}

LRESULT CDlgNotifier::SendNotify(CDlgNotifier* pNotifier, HWND hNotify, HWND hFrom, int nID,
                                 NMHDR& hdr, UINT code) {
    hdr.hwndFrom = hFrom;
    hdr.idFrom = static_cast<UINT_PTR>(nID);
    hdr.code = code;
    WPARAM id = static_cast<WPARAM>(nID);
    // The notifier is preferred over the plain handle; with neither, the header is filled but
    // nothing is sent.
    if (pNotifier) return pNotifier->Send(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&hdr));
    if (hNotify) return SendMessage(hNotify, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&hdr));
    return 0;
}

void CDlgNotifier::Notify(int nID, WORD code, HWND hControl) {
    // The control id goes in the low word and the code in the high word of wParam; the control's
    // handle goes in lParam.
    Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), code), static_cast<LPARAM>(hControl));
}

void CDlgNotifier::WatchFocus(QWidget* widget, int nID, HWND hControl, WORD codeIn, WORD codeOut) {
    m_focus[widget] = Watch{nID, hControl, codeIn, codeOut};
    widget->installEventFilter(this);
    // Dropping the entry on destruction keeps the map free of dead widget keys; a second call for
    // the same widget replaces its codes.
    QObject::connect(widget, &QObject::destroyed, this, [this, widget] { m_focus.erase(widget); });
}

bool CDlgNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto it = m_focus.find(watched);
        if (it != m_focus.end()) {
            Watch w = it->second;
            WORD code = event->type() == QEvent::FocusIn ? w.codeIn : w.codeOut;
            // A zero code means that direction of focus change is not reported.
            if (code) Notify(w.id, code, w.control);
        }
    }
    // Returns false for every event, so focus events still reach the widget.
    return false;
}

// --- CButton --------------------------------------------------------------

QAbstractButton* CButton::Button() const {
    return qobject_cast<QAbstractButton*>(GetWidget());
}

void CButton::SetCheck(int nCheck) {
    QAbstractButton* b = Button();
    if (!b) return;
    if (auto* box = qobject_cast<QCheckBox*>(b)) {
        if (nCheck == static_cast<int>(BST_INDETERMINATE)) {
            // Tristate is turned on first so PartiallyChecked can be set; it stays on for later
            // calls.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else {
            box->setCheckState(nCheck ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    // Plain push buttons have no state to set.
    if (!b->isCheckable()) return;
    // An exclusive radio button cannot be cleared directly; the framework can.
    QButtonGroup* group = b->group();
    auto setExclusive = [&](bool on) { group ? group->setExclusive(on) : b->setAutoExclusive(on); };
    const bool exclusive = group ? group->exclusive() : b->autoExclusive();
    // Only clearing needs exclusivity off, since Qt will not uncheck the checked button of an
    // exclusive set; the previous setting is restored right after.
    if (!nCheck && exclusive) setExclusive(false);
    b->setChecked(nCheck != 0);
    setExclusive(exclusive);
}

int CButton::GetCheck() const {
    QAbstractButton* b = Button();
    if (!b) return BST_UNCHECKED;
    if (auto* box = qobject_cast<QCheckBox*>(b)) {
        switch (box->checkState()) {
            case Qt::Checked:
                return BST_CHECKED;
            case Qt::PartiallyChecked:
                return BST_INDETERMINATE;
            default:
                return BST_UNCHECKED;
        }
    }
    // A button that is not a check box reports only checked or unchecked.
    return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::Click() {
    QAbstractButton* b = Button();
    if (b && !b->isHidden()) b->click();  // click() itself ignores a disabled button
}

void CButton::ConnectNotifications(CDlgNotifier& notifier) {
    QAbstractButton* b = Button();
    if (!b) return;
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    // clicked fires for the user's clicks and for click() from Click, but not for setChecked, so
    // SetCheck sends no BN_CLICKED.
    QObject::connect(b, &QAbstractButton::clicked, n, [n, id, h] { n->Notify(id, BN_CLICKED, h); });
}

// --- CEdit ----------------------------------------------------------------

CEdit::~CEdit() {
    // The line edit owns the filter and may outlive this wrapper; clearing its pointer keeps the
    // filter from calling into a destroyed CEdit.
    if (m_pTypingFilter) static_cast<CTypingFilter*>(m_pTypingFilter)->Forget();
}

void CEdit::ReplaceSel(const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->insert(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget()))
        p->insertPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

BOOL CEdit::OnTypedChar(UINT, int, int) {
    // Takes every character; subclasses override this to filter.
    return TRUE;
}

void CEdit::GetSel(int& nStart, int& nEnd) const {
    nStart = nEnd = 0;
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        if (e->hasSelectedText()) {
            nStart = e->selectionStart();
            // Example: in "abcdef" with "cd" selected, this gives start 2 and end 4, whichever way
            // the selection was dragged.
            nEnd = nStart + static_cast<int>(e->selectedText().size());
        } else {
            nStart = nEnd = e->cursorPosition();
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        // The cursor's selection bounds are ordered and both equal the caret position when nothing
        // is selected.
        const QTextCursor c = p->textCursor();
        nStart = c.selectionStart();
        nEnd = c.selectionEnd();
    }
}

CTypingLimit::CTypingLimit(QLineEdit* edit, int limit)
    : QValidator(edit),
      m_nLimit(limit),
      m_nAccepted(static_cast<int>(edit->text().toUtf8().size())) {
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_nAccepted = static_cast<int>(t.toUtf8().size());
    });
}

QValidator::State CTypingLimit::validate(QString& input, int&) const {
    // Text set through SetProgramText and a limit of 0 or less pass unchecked.
    if (m_bProgram || m_nLimit <= 0) return Acceptable;
    const int n = static_cast<int>(input.toUtf8().size());
    // Counts UTF-8 bytes, not characters. A text over the limit is still accepted when it is
    // shorter than the last accepted one, so the user can delete from text the program set above
    // the limit. Example: limit 5 and program text of 8 bytes; deleting to 7 bytes is accepted
    // since 7 < 8, while typing to 9 bytes is refused.
    return n <= m_nLimit || n < m_nAccepted ? Acceptable : Invalid;
}

void CTypingLimit::SetProgramText(QLineEdit* edit, const QString& text) {
    auto* limit = dynamic_cast<CTypingLimit*>(const_cast<QValidator*>(edit->validator()));
    // Lifts the check only for this setText; textChanged then records the new size as accepted,
    // even when it is above the limit.
    if (limit) limit->m_bProgram = true;
    edit->setText(text);
    if (limit) limit->m_bProgram = false;
}

void CEdit::LimitText(int nChars) {
    auto* e = qobject_cast<QLineEdit*>(GetWidget());
    if (!e) return;
    // A maximum length would cut a longer text the program sets.
    e->setMaxLength(32767);
    // An existing CTypingLimit is reused and given the new limit, including 0, which turns
    // checking off; a new one is made only for a positive limit.
    if (auto* limit = dynamic_cast<CTypingLimit*>(const_cast<QValidator*>(e->validator())))
        limit->SetLimit(nChars);
    else if (nChars > 0)
        e->setValidator(new CTypingLimit(e, nChars));
}

void CEdit::SetSel(int nStart, int nEnd) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        int len = static_cast<int>(e->text().size());
        // A negative start only clears the selection, whatever nEnd is.
        if (nStart < 0) {
            e->deselect();
            return;
        }
        // Example: with text length 5, SetSel(2, -1) selects 2 to 5; a start clamped past the end
        // gives a negative length, which selects backwards.
        if (nEnd < 0 || nEnd > len) nEnd = len;
        nStart = std::min(nStart, len);
        e->setSelection(nStart, nEnd - nStart);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QTextCursor c = p->textCursor();
        // characterCount includes the final paragraph separator, hence the minus one.
        int len = p->document()->characterCount() - 1;
        if (nStart < 0) {
            c.clearSelection();
        } else {
            if (nEnd < 0 || nEnd > len) nEnd = len;
            c.setPosition(std::min(nStart, len));
            // KeepAnchor leaves the anchor at the start, so the selection spans from the start to
            // the end.
            c.setPosition(nEnd, QTextCursor::KeepAnchor);
        }
        // textCursor returns a copy, so the changes take effect only when it is set back.
        p->setTextCursor(c);
    }
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->setReadOnly(bReadOnly);
    if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        p->setReadOnly(bReadOnly);
        // A read-only edit keeps its caret: the keys still move through it
        // (Ctrl+Home, Ctrl+End, the arrows) and select.
        if (bReadOnly)
            p->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

int CEdit::GetLineCount() const {
    // Counts text blocks, so a wrapped paragraph counts once; single-line edits report 1.
    if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) return p->document()->blockCount();
    return 1;
}

void CEdit::LineScroll(int nLines) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget()))
        if (QScrollBar* bar = p->verticalScrollBar()) bar->setValue(bar->value() + nLines);
}

void CEdit::ConnectNotifications(CDlgNotifier& notifier) {
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    // textChanged fires for the program's changes as well as the user's, so EN_CHANGE follows
    // both.
    auto change = [n, id, h] { n->Notify(id, EN_CHANGE, h); };
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        QObject::connect(e, &QLineEdit::textChanged, n, change);
        // Only one filter is installed per wrapper, even if notifications are connected again.
        if (!m_pTypingFilter) {
            auto* filter = new CTypingFilter(e, this);
            e->installEventFilter(filter);
            m_pTypingFilter = filter;
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QObject::connect(p, &QPlainTextEdit::textChanged, n, change);
    } else {
        // Widgets of other classes get no notifications and no focus watch.
        return;
    }
    notifier.WatchFocus(GetWidget(), id, h, EN_SETFOCUS, EN_KILLFOCUS);
}

// --- CComboBox ------------------------------------------------------------

QComboBox* CComboBox::Combo() const {
    return qobject_cast<QComboBox*>(GetWidget());
}

int CComboBox::AddString(const std::string& text) {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    int at = c->count();
    // Example: with items "apple" and "pear", adding "Banana" to a sorted combo goes to index 1,
    // before the first item it sorts under.
    if (m_bSorted) {
        QString t = ToQt(text);
        for (int i = 0; i < c->count(); ++i) {
            if (Before(t, c->itemText(i))) {
                at = i;
                break;
            }
        }
    }
    return InsertString(at, text);
}

int CComboBox::InsertString(int nIndex, const std::string& text) {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    if (nIndex < 0 || nIndex > c->count()) nIndex = c->count();
    // Qt selects the first item of an empty combo; the framework leaves no selection.
    bool none = c->currentIndex() < 0;
    // The typed text of an editable combo is saved so it can be put back after the insertion.
    QString edit = c->isEditable() ? c->currentText() : QString();
    // Blocks the combo's signals during the insertion and the reset of the selection below.
    QSignalBlocker quiet(c);
    c->insertItem(nIndex, ToQt(text));
    if (none) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(edit);
    }
    // Returns the clamped index, so -1 or an index past the end yields the count before insertion.
    return nIndex;
}

int CComboBox::DeleteString(int nIndex) {
    QComboBox* c = Combo();
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    QSignalBlocker quiet(c);
    c->removeItem(nIndex);
    // The count after removal.
    return c->count();
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    if (QComboBox* c = Combo()) {
        if (bShowIt)
            c->showPopup();
        else
            c->hidePopup();
    }
}

void CComboBox::ResetContent() {
    if (QComboBox* c = Combo()) {
        QSignalBlocker quiet(c);
        c->clear();
        if (c->isEditable()) c->setEditText(QString());
    }
}

int CComboBox::GetCount() const {
    return Combo() ? Combo()->count() : 0;
}

int CComboBox::GetCurSel() const {
    QComboBox* c = Combo();
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    QSignalBlocker quiet(c);
    // An index out of range, including -1, clears the selection and returns CB_ERR.
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, std::string& text) const {
    QComboBox* c = Combo();
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    text = c->itemText(nIndex).toStdString();
    // The length in bytes of the converted std::string, not in characters.
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int nIndex) const {
    std::string t;
    GetLBText(nIndex, t);
    return t;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR data) {
    QComboBox* c = Combo();
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    // Stored as qulonglong so that every DWORD_PTR value fits.
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    QComboBox* c = Combo();
    if (!c || nIndex < 0 || nIndex >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex, Qt::UserRole).toULongLong());
}

int CComboBox::FindStringExact(int nIndexStart, const std::string& text) const {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    QString t = ToQt(text);
    return SearchFrom(c->count(), nIndexStart, [&](int i) {
        // A whole-text match ignoring case; the search order is SearchFrom's, starting after
        // nIndexStart and wrapping.
        return QString::compare(c->itemText(i), t, Qt::CaseInsensitive) == 0;
    });
}

int CComboBox::SelectString(int nIndexStart, const std::string& prefix) {
    QComboBox* c = Combo();
    if (!c) return CB_ERR;
    QString p = ToQt(prefix);
    // Example: with items "ab", "ac" and "b", SelectString(0, "a") checks index 1 first and
    // selects "ac".
    int i = SearchFrom(c->count(), nIndexStart,
                       [&](int k) { return c->itemText(k).startsWith(p, Qt::CaseInsensitive); });
    // SetCurSel blocks signals, so this selection sends no notification; with no match the
    // selection is left unchanged and -1 is returned.
    if (i >= 0) SetCurSel(i);
    return i;
}

void CComboBox::ConnectNotifications(CDlgNotifier& notifier) {
    QComboBox* c = Combo();
    if (!c) return;
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    // activated fires only on the user's choice, so selections made with SetCurSel send no
    // CBN_SELCHANGE.
    QObject::connect(c, &QComboBox::activated, n, [n, id, h] { n->Notify(id, CBN_SELCHANGE, h); });
    // Only editable combos have a line edit; textEdited excludes the program's text changes.
    if (QLineEdit* e = c->lineEdit())
        QObject::connect(e, &QLineEdit::textEdited, n,
                         [n, id, h] { n->Notify(id, CBN_EDITCHANGE, h); });
}

// --- CListBox -------------------------------------------------------------

QListWidget* CListBox::List() const {
    return qobject_cast<QListWidget*>(GetWidget());
}

int CListBox::AddString(const std::string& text) {
    QListWidget* l = List();
    if (!l) return LB_ERR;
    int at = l->count();
    if (m_bSorted) {
        QString t = ToQt(text);
        for (int i = 0; i < l->count(); ++i) {
            // Inserts before the first item the text sorts under, ignoring case, or at the end
            // when there is none.
            if (Before(t, l->item(i)->text())) {
                at = i;
                break;
            }
        }
    }
    return InsertString(at, text);
}

int CListBox::InsertString(int nIndex, const std::string& text) {
    QListWidget* l = List();
    if (!l) return LB_ERR;
    if (nIndex < 0 || nIndex > l->count()) nIndex = l->count();
    // Blocks the list's signals during the insertion.
    QSignalBlocker quiet(l);
    l->insertItem(nIndex, ToQt(text));
    return nIndex;
}

int CListBox::DeleteString(int nIndex) {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    QSignalBlocker quiet(l);
    // takeItem removes the item without freeing it; the delete frees it.
    delete l->takeItem(nIndex);
    return l->count();
}

void CListBox::ResetContent() {
    if (QListWidget* l = List()) {
        QSignalBlocker quiet(l);
        l->clear();
    }
}

int CListBox::GetCount() const {
    return List() ? List()->count() : 0;
}

int CListBox::GetCurSel() const {
    QListWidget* l = List();
    if (!l) return LB_ERR;
    // Selected, not current: a click makes the row current before it selects it.
    const QList<QListWidgetItem*> selected = l->selectedItems();
    // With several selected items, the first one returned by selectedItems is reported.
    return selected.isEmpty() ? LB_ERR : l->row(selected.first());
}

int CListBox::SetCurSel(int nSelect) {
    QListWidget* l = List();
    if (!l) return LB_ERR;
    QSignalBlocker quiet(l);
    if (nSelect < 0 || nSelect >= l->count()) {
        l->clearSelection();
        // Clears both the selection and the current row, so no row is highlighted or focused.
        l->setCurrentRow(-1);
        return LB_ERR;
    }
    // ClearAndSelect makes the row both current and the only selected one.
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetText(int nIndex, std::string& text) const {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    text = l->item(nIndex)->text().toStdString();
    return static_cast<int>(text.size());
}

std::string CListBox::GetText(int nIndex) const {
    std::string t;
    GetText(nIndex, t);
    return t;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    // Item data is read back from the same role and type that SetItemData wrote.
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

int CListBox::FindStringExact(int nIndexStart, const std::string& text) const {
    QListWidget* l = List();
    if (!l) return LB_ERR;
    QString t = ToQt(text);
    return SearchFrom(l->count(), nIndexStart, [&](int i) {
        return QString::compare(l->item(i)->text(), t, Qt::CaseInsensitive) == 0;
    });
}

void CListBox::ConnectNotifications(CDlgNotifier& notifier) {
    QListWidget* l = List();
    if (!l) return;
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    // The selection's change, not the current row's: a mouse press moves the
    // current row before the row is selected, keys do it the other way round.
    QObject::connect(l, &QListWidget::itemSelectionChanged, n,
                     [n, id, h] { n->Notify(id, LBN_SELCHANGE, h); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, n,
                     [n, id, h] { n->Notify(id, LBN_DBLCLK, h); });
}
