/*
 * Builds the IP address control as four QLineEdits in a row, separated by dot labels, each watched
 * by its own CFieldFilter. Digit keys are taken from the field and passed to TypeDigit, which asks
 * m_typing for the new text and caret, writes them as a user edit and may move the focus on. Other
 * keys cross between fields or restart m_typing's run. Every user edit runs RefuseOverRange, and
 * leaving a field runs Clamp; both read the field's bounds from m_ranges. m_nAdvancedInto, shared
 * with the filters through a pointer, lets the dot typed after an automatic move be swallowed.
 */
#include "platform/ui/controls/ip_address_ctrl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <functional>
#include <string>

#include "platform/ui/windows/dlg_notifier.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

// A field's keys: a digit goes in by CIPFieldTyping's rules; a dot moves on
// to the next field (a dot right after a third digit moved on belongs to
// that field: it is taken without moving again, so a whole address typed
// over a filled control lands field by field); Left and Backspace at a
// field's start go back into the one before it, Right at its end on into the
// next; Shift+Tab leaves the control as Tab does, from its first field. The
// field is brought into range when the focus leaves it.
class CFieldFilter : public QObject {
public:
    CFieldFilter(CIPAddressCtrl& ctrl, int* advancedInto, int n, std::function<void(int)> leave,
                 std::function<void(char)> digit, std::function<void()> restart, QObject* parent)
        : QObject(parent),
          m_ctrl(ctrl),
          m_pAdvancedInto(advancedInto),
          m_n(n),
          m_leave(std::move(leave)),
          m_digit(std::move(digit)),
          m_restart(std::move(restart)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* field = static_cast<QLineEdit*>(watched);
        if (e->type() == QEvent::FocusOut) {
            // Leaving the field a third digit moved into ends the wait for its dot, so a later dot
            // moves on as usual.
            if (*m_pAdvancedInto == m_n) *m_pAdvancedInto = -1;
            m_leave(m_n);
        }
        // A click or the arrival of the focus places the caret anew, so the run of typed digits
        // starts over.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) m_restart();
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Keypad digits count as plain digits, and Shift is allowed with a digit so that layouts
        // needing it still type one.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        const QString typed = k->text();
        if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && typed.size() == 1 &&
            typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9')) {
            m_digit(static_cast<char>(typed[0].unicode()));
            return true;
        }
        // Every key except a digit or the period starts a new run.
        if (k->key() != Qt::Key_Period) m_restart();
        const bool atStart = field->cursorPosition() == 0 && !field->hasSelectedText();
        const bool atEnd =
            field->cursorPosition() == field->text().size() && !field->hasSelectedText();
        switch (k->key()) {
            case Qt::Key_Period:
                // The dot is swallowed once after an automatic move: typing 192.168 over a filled
                // control fills field 0, moves on at the "2", swallows the dot and puts 168 into
                // field 1. A dot in a blank field does nothing, and in field 3 SetFieldFocus
                // ignores field 4.
                if (*m_pAdvancedInto == m_n)
                    *m_pAdvancedInto = -1;
                else if (!field->text().isEmpty())
                    m_ctrl.SetFieldFocus(static_cast<WORD>(m_n + 1));
                return true;
            case Qt::Key_Backspace:
            case Qt::Key_Left:
                // With modifiers the key is left to the line edit (Shift+Left selects). Backspace
                // at a field's start only moves to the end of the previous field and deletes
                // nothing.
                if (mods != Qt::NoModifier || !atStart || m_n == 0) return false;
                Go(m_n - 1, false);
                return true;
            case Qt::Key_Right:
                if (mods != Qt::NoModifier || !atEnd || m_n == 3) return false;
                Go(m_n + 1, true);
                return true;
            case Qt::Key_Backtab:
                // Qt goes back from the window's focus widget: from the
                // first field, the control before this one comes next.
                if (m_n > 0) m_ctrl.GetField(0)->setFocus(Qt::BacktabFocusReason);
                return false;
            default:
                return false;
        }
    }

private:
    // toStart places the caret before the first digit, otherwise after the last, so crossing lands
    // at the edge nearest the field just left.
    void Go(int n, bool toStart) {
        QLineEdit* e = m_ctrl.GetField(n);
        if (!e) return;
        e->setFocus(Qt::OtherFocusReason);
        e->deselect();
        e->setCursorPosition(toStart ? 0 : static_cast<int>(e->text().size()));
    }
    CIPAddressCtrl& m_ctrl;
    int* m_pAdvancedInto;
    int m_n;
    std::function<void(int)> m_leave;
    std::function<void(char)> m_digit;
    std::function<void()> m_restart;
};

}  // namespace

QWidget* CIPAddressCtrl::Create(QWidget* pParent, int nID) {
    if (GetWidget()) return GetWidget();
    auto* w = new QWidget(pParent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // One validator, owned by the control's widget, is shared by all four fields. It limits the
    // text to three digits but not the value, which RefuseOverRange checks.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), w);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), w));
        auto* e = new QLineEdit(w);
        e->setValidator(digits);
        e->setMaxLength(3);
        e->setAlignment(Qt::AlignCenter);
        // Wide enough for four zeros plus 8 pixels, leaving room around three centred digits.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        // One tab stop: Tab reaches the first field only.
        if (i > 0) e->setFocusPolicy(Qt::ClickFocus);
        // The filter is a child of its field, and its callbacks capture this; m_filters lets the
        // destructor delete the filters first, so no callback reaches a control that is gone.
        auto* filter = new CFieldFilter(
            *this, &m_nAdvancedInto, i, [this](int n) { Clamp(n); },
            [this, i](char digit) { TypeDigit(i, digit); }, [this] { m_typing.Restart(); }, e);
        e->installEventFilter(filter);
        m_filters[i] = filter;
        // The filter is the connection's context, so the connection ends when the destructor
        // deletes the filter.
        QObject::connect(e, &QLineEdit::textEdited, filter, [this, i] {
            if (m_nAdvancedInto == i) m_nAdvancedInto = -1;
            // After a refused value the next digit starts a new run.
            if (RefuseOverRange(i)) m_typing.Restart();
        });
        m_fields[i] = e;
        row->addWidget(e);
    }
    row->addStretch(1);
    // Focus given to the control, by a label's buddy or the dialog, goes to the first field.
    w->setFocusProxy(m_fields[0]);
    AttachWidget(w, nID, nullptr);
    return w;
}

CIPAddressCtrl::~CIPAddressCtrl() {
    // A filter already deleted with its field reads null, and deleting null does nothing.
    for (QPointer<QObject>& f : m_filters) delete f.data();
}

QLineEdit* CIPAddressCtrl::GetField(int nField) const {
    return nField >= 0 && nField < 4 ? m_fields[nField] : nullptr;
}

void CIPAddressCtrl::TypeDigit(int n, char digit) {
    QLineEdit* e = m_fields[n];
    CIPFieldTyping::Field field;
    field.text = e->text().toStdString();
    field.caret = e->cursorPosition();
    // Without a selection selLength stays 0, which CIPFieldTyping reads as no selection.
    if (e->hasSelectedText()) {
        field.selStart = e->selectionStart();
        field.selLength = static_cast<int>(e->selectedText().size());
    }
    const CIPFieldTyping::Result r = m_typing.TypeDigit(field, digit);
    if (r.refused) {
        MessageBeep(MB_OK);
        return;
    }
    // As the user's edit, so the dialog hears of it and the range is checked.
    const QString text = QString::fromStdString(r.text);
    // Selecting everything and inserting goes through the line edit's editing path, unlike
    // setText, so textEdited fires: the dialog hears EN_CHANGE and RefuseOverRange checks the
    // value.
    e->selectAll();
    e->insert(text);
    // With range 0 to 255, a field holding 25 with the caret at its end that takes a 6 becomes
    // 256, is refused and shows 255 selected; the caret is not moved and the focus does not
    // advance.
    if (e->text() != text) return;  // refused over its range
    e->setCursorPosition(r.caret);
    if (r.advance && n < 3) {
        SetFieldFocus(static_cast<WORD>(n + 1));
        m_nAdvancedInto = n + 1;
    }
}

int CIPAddressCtrl::FieldValue(int n) const {
    if (!m_fields[n] || m_fields[n]->text().isEmpty()) return -1;
    // toInt on at most three digits gives 0 to 999, then the bounds apply: 7 with range 10 to 200
    // reads 10.
    int v = m_fields[n]->text().toInt();
    return std::clamp(v, m_ranges[n].first, m_ranges[n].second);
}

bool CIPAddressCtrl::RefuseOverRange(int n) {
    QLineEdit* e = m_fields[n];
    const int typed = e->text().toInt();
    const auto [lower, upper] = m_ranges[n];
    // A blank field or a value within the upper bound passes; a value below the lower bound is
    // raised only by Clamp, when the field is left.
    if (e->text().isEmpty() || typed <= upper) return false;
    // The field keeps its highest value, selected, and the focus.
    e->setText(QString::number(upper));
    e->selectAll();
    // Each %d in the message is filled in order with the typed value, the lower and the upper
    // bound; placeholders beyond three stay, and a missing string gives an empty text.
    std::string text = LoadString(IDS_IPADDRESS_FIELD_RANGE).value_or(std::string());
    for (int value : {typed, lower, upper}) {
        const std::size_t at = text.find("%d");
        if (at == std::string::npos) break;
        text.replace(at, 2, std::to_string(value));
    }
    AfxMessageBoxText(IDS_IPADDRESS_FIELD_RANGE, text, MB_ICONEXCLAMATION);
    // After the message the field has the focus again with its value selected, so the next digit
    // replaces it.
    if (m_fields[n]) {
        m_fields[n]->setFocus(Qt::OtherFocusReason);
        m_fields[n]->selectAll();
    }
    return true;
}

void CIPAddressCtrl::Clamp(int n) {
    int v = FieldValue(n);
    // Writes only when the text differs: 007 becomes 7, and 5 with range 10 to 200 becomes 10.
    // setText sends no textEdited, so no EN_CHANGE and no range check follow.
    if (v >= 0 && m_fields[n]->text() != QString::number(v))
        m_fields[n]->setText(QString::number(v));
}

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
    const BYTE f[4] = {f0, f1, f2, f3};
    // Set with setText: no EN_CHANGE is sent and the ranges are not checked.
    for (int i = 0; i < 4; ++i)
        if (m_fields[i]) m_fields[i]->setText(QString::number(f[i]));
}

void CIPAddressCtrl::SetAddress(DWORD dwAddress) {
    // 0xC0A80001 gives the fields 192, 168, 0 and 1.
    SetAddress(static_cast<BYTE>(dwAddress >> 24), static_cast<BYTE>(dwAddress >> 16),
               static_cast<BYTE>(dwAddress >> 8), static_cast<BYTE>(dwAddress));
}

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
    BYTE* out[4] = {&f0, &f1, &f2, &f3};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        // A blank field yields 0 but is not counted.
        int v = FieldValue(i);
        *out[i] = static_cast<BYTE>(v < 0 ? 0 : v);
        count += v >= 0;
    }
    return count;
}

int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const {
    BYTE f[4];
    int n = GetAddress(f[0], f[1], f[2], f[3]);
    // Packs field 0 into the high byte, the reverse of SetAddress(DWORD).
    dwAddress = (static_cast<DWORD>(f[0]) << 24) | (static_cast<DWORD>(f[1]) << 16) |
                (static_cast<DWORD>(f[2]) << 8) | f[3];
    return n;
}

BOOL CIPAddressCtrl::IsBlank() const {
    for (int i = 0; i < 4; ++i)
        if (FieldValue(i) >= 0) return FALSE;
    return TRUE;
}

void CIPAddressCtrl::ClearAddress() {
    for (QLineEdit* e : m_fields)
        if (e) e->clear();
}

void CIPAddressCtrl::SetFieldFocus(WORD nField) {
    // WORD is unsigned, so only the upper end needs checking.
    if (nField > 3) return;
    if (QLineEdit* e = m_fields[nField]) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper) {
    // A reversed range is ignored, and a new range is not applied to the field's text until it is
    // next edited or left.
    if (nField < 0 || nField > 3 || nLower > nUpper) return;
    m_ranges[nField] = {nLower, nUpper};
}

void CIPAddressCtrl::ConnectNotifications(CDlgNotifier& notifier) {
    // The ID and handle are read now, once, and captured by every connection.
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    // The notifier is each connection's context, so the connections end if it is destroyed.
    for (QLineEdit* e : m_fields)
        if (e)
            QObject::connect(e, &QLineEdit::textEdited, n,
                             [n, id, h] { n->Notify(id, EN_CHANGE, h); });
}
