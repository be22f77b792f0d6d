#pragma once
// CIPAddressCtrl: the IP address control: four decimal fields of 0 to 255
// (or the range set per field), each of which may be blank. A value typed
// over a field's range is refused with a message naming it and the range,
// and the field keeps its highest value; a field below its range is brought
// into range when the user leaves it. The control is one tab stop; the
// arrows and Backspace cross from field to field at their edges. Digits go
// in by CIPFieldTyping's rules, so an address typed after a click anywhere in
// a field is that address. The user's edits notify the dialog with EN_CHANGE.

#include <QPointer>
#include <array>

#include "platform/ui/controls/ip_field_typing.h"
#include "platform/ui/windows/wnd.h"

class QLineEdit;

class CIPAddressCtrl : public CWnd {
public:
    ~CIPAddressCtrl() override;
    // Makes the widget under pParent (a dialog then registers it with AddControl).
    QWidget* Create(QWidget* pParent, int nID = 0);

    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
    // The address in host order: f0 is the high byte.
    void SetAddress(DWORD dwAddress);
    // The number of fields that are not blank; blank ones read as 0.
    int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const;
    int GetAddress(DWORD& dwAddress) const;
    BOOL IsBlank() const;
    void ClearAddress();
    void SetFieldFocus(WORD nField);
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper);

    QLineEdit* GetField(int nField) const;

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    int FieldValue(int n) const;  // -1 blank
    // After the user's edit of field n: TRUE when it went over the range
    // and was refused.
    bool RefuseOverRange(int n);
    void Clamp(int n);
    // A digit the user typed into field n.
    void TypeDigit(int n, char digit);
    std::array<QLineEdit*, 4> m_fields{};
    // The fields' filters call back into this object: they go with it, as
    // the widgets may outlive it.
    std::array<QPointer<QObject>, 4> m_filters{};
    CIPFieldTyping m_typing;   // one field has the focus at a time
    int m_nAdvancedInto = -1;  // the field a third digit moved to, until it is typed in or left
    std::array<std::pair<int, int>, 4> m_ranges{{{0, 255}, {0, 255}, {0, 255}, {0, 255}}};
};
