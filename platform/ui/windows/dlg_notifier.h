#pragma once
// Carries control notifications to a dialog as WM_COMMAND. It outlives the
// dialog's widgets and is detached before they go, so a signal that fires
// while the window is torn down reaches nobody.

#include <QObject>
#include <unordered_map>

#include "platform/ui/windows/ui_types.h"

class QWidget;

class CDlgNotifier : public QObject {
public:
    explicit CDlgNotifier(HWND hDialog) : m_hDialog(hDialog) {}

    // WM_COMMAND, MAKEWPARAM(id, code), lParam = the control's handle.
    void Notify(int nID, WORD code, HWND hControl);
    // Any message to the dialog from its widgets, while attached.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY from a common control: filled in with the control's handle,
    // id and code, sent to its dialog's notifier, else to hNotify (a pane's
    // owner), else to nobody.
    static LRESULT SendNotify(CDlgNotifier* pNotifier, HWND hNotify, HWND hFrom, int nID,
                              NMHDR& hdr, UINT code);
    // TRUE while a message sent from here is being handled: the widgets
    // must then not be deleted at once.
    bool IsBusy() const { return m_nBusy > 0; }
    // Focus gained / lost by widget become codeIn / codeOut (0: not sent).
    void WatchFocus(QWidget* widget, int nID, HWND hControl, WORD codeIn, WORD codeOut);

    void Attach(HWND hDialog) { m_hDialog = hDialog; }
    void Detach() { m_hDialog = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watch {
        int id;
        HWND control;
        WORD codeIn;
        WORD codeOut;
    };
    HWND m_hDialog;
    int m_nBusy = 0;
    std::unordered_map<QObject*, Watch> m_focus;
};
