#pragma once
// The visible wait window: dialog 5006 "Please Wait" with the text control
// 5007 painted as a progress bar (the text inverted where the bar has passed)
// and Cancel. It only shows the state of its CPleaseWaitDlg and passes Cancel,
// Esc and the close box on to it; the window stays up until the wait ends.

#include <QPointer>
#include <QWidget>
#include <string>

#include "access/env/please_wait_dlg.h"
#include "platform/ui/windows/dialog.h"

class CProgressText;

class CPleaseWaitWnd : public CDialog, public IPleaseWaitView {
public:
    explicit CPleaseWaitWnd(CPleaseWaitDlg& logic);
    ~CPleaseWaitWnd() override;

    void Show(HWND owner, HWND centre) override;
    void Hide(HWND owner) override;
    void SetText(const std::string& text) override;
    void SetProgress(int percent) override;
    void WaitStarted() override;
    void WaitEnded() override;

    CProgressText* GetProgressText() const { return m_pText; }

protected:
    void BuildTemplate() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void StandOver(CWnd* pWnd);
    void StandOverWidget(QWidget* over);

    CPleaseWaitDlg& m_logic;
    CProgressText* m_pText = nullptr;
    std::string m_strText;
    int m_nProgress = 0;
    int m_nWaits = 0;                // waits running now, nested
    QPointer<QWidget> m_pServed;     // the modal window it came back over
    QPointer<QWidget> m_pStoodOver;  // what it stood over before
};

// Makes every visible wait window draw itself with CPleaseWaitWnd.
void InstallPleaseWaitWindow();
