#include "platform/ui/controls/ip_address_ctrl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/ui/windows/dlg_notifier.h"

namespace {

// Moves on to the next field after a dot or a third digit, and brings a
// field into range when the focus leaves it. A dot right after a third digit
// moved on belongs to that field: it is taken without moving again, so a
// whole address typed over a filled control lands field by field.
class CFieldFilter : public QObject {
public:
    CFieldFilter(std::function<void(int)> leave, std::function<void(int)> next, int* advancedInto,
                 int n, QObject* parent)
        : QObject(parent),
          m_leave(std::move(leave)),
          m_next(std::move(next)),
          m_pAdvancedInto(advancedInto),
          m_n(n) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            if (*m_pAdvancedInto == m_n) *m_pAdvancedInto = -1;
            m_leave(m_n);
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Period) {
                if (*m_pAdvancedInto == m_n)
                    *m_pAdvancedInto = -1;
                else if (!static_cast<QLineEdit*>(watched)->text().isEmpty())
                    m_next(m_n);
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(int)> m_leave, m_next;
    int* m_pAdvancedInto;
    int m_n;
};

}  // namespace

QWidget* CIPAddressCtrl::Create(QWidget* pParent, int nID) {
    if (GetWidget()) return GetWidget();
    auto* w = new QWidget(pParent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), w);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), w));
        auto* e = new QLineEdit(w);
        e->setValidator(digits);
        e->setMaxLength(3);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        auto* filter = new CFieldFilter([this](int n) { Clamp(n); },
                                        [this](int n) { SetFieldFocus(static_cast<WORD>(n + 1)); },
                                        &m_nAdvancedInto, i, e);
        e->installEventFilter(filter);
        m_filters[i] = filter;
        QObject::connect(e, &QLineEdit::textEdited, filter, [this, i](const QString& t) {
            if (m_nAdvancedInto == i) m_nAdvancedInto = -1;
            if (t.size() == 3 && i < 3) {
                SetFieldFocus(static_cast<WORD>(i + 1));
                m_nAdvancedInto = i + 1;
            }
        });
        m_fields[i] = e;
        row->addWidget(e);
    }
    row->addStretch(1);
    w->setFocusProxy(m_fields[0]);
    AttachWidget(w, nID, nullptr);
    return w;
}

CIPAddressCtrl::~CIPAddressCtrl() {
    for (QPointer<QObject>& f : m_filters) delete f.data();
}

QLineEdit* CIPAddressCtrl::GetField(int nField) const {
    return nField >= 0 && nField < 4 ? m_fields[nField] : nullptr;
}

int CIPAddressCtrl::FieldValue(int n) const {
    if (!m_fields[n] || m_fields[n]->text().isEmpty()) return -1;
    int v = m_fields[n]->text().toInt();
    return std::clamp(v, m_ranges[n].first, m_ranges[n].second);
}

void CIPAddressCtrl::Clamp(int n) {
    int v = FieldValue(n);
    if (v >= 0 && m_fields[n]->text() != QString::number(v))
        m_fields[n]->setText(QString::number(v));
}

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
    const BYTE f[4] = {f0, f1, f2, f3};
    for (int i = 0; i < 4; ++i)
        if (m_fields[i]) m_fields[i]->setText(QString::number(f[i]));
}

void CIPAddressCtrl::SetAddress(DWORD dwAddress) {
    SetAddress(static_cast<BYTE>(dwAddress >> 24), static_cast<BYTE>(dwAddress >> 16),
               static_cast<BYTE>(dwAddress >> 8), static_cast<BYTE>(dwAddress));
}

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
    BYTE* out[4] = {&f0, &f1, &f2, &f3};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        int v = FieldValue(i);
        *out[i] = static_cast<BYTE>(v < 0 ? 0 : v);
        count += v >= 0;
    }
    return count;
}

int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const {
    BYTE f[4];
    int n = GetAddress(f[0], f[1], f[2], f[3]);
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
    if (nField > 3) return;
    if (QLineEdit* e = m_fields[nField]) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper) {
    if (nField < 0 || nField > 3 || nLower > nUpper) return;
    m_ranges[nField] = {nLower, nUpper};
}

void CIPAddressCtrl::ConnectNotifications(CDlgNotifier& notifier) {
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    for (QLineEdit* e : m_fields)
        if (e)
            QObject::connect(e, &QLineEdit::textEdited, n,
                             [n, id, h] { n->Notify(id, EN_CHANGE, h); });
}
