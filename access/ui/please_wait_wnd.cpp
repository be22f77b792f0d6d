#include "access/ui/please_wait_wnd.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/windows/focus.h"

// The text control: button face with the text centred, then the part the bar
// has passed in the highlight colour with the same text in highlight text.
class CProgressText : public QWidget {
public:
    explicit CProgressText(QWidget* parent) : QWidget(parent) {
        setMinimumSize(CDialog::DluToPixelsX(154), CDialog::DluToPixelsY(10) + 6);
        setCursor(Qt::WaitCursor);
    }
    void Set(const QString& text, int percent) {
        m_text = text;
        m_percent = percent;
        update();
    }
    const QString& Text() const { return m_text; }
    int Percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        const QPalette& pal = palette();
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, m_text);
        const QRect done(r.left(), r.top(), r.width() * m_percent / 100, r.height());
        if (done.width() <= 0) return;
        p.setClipRect(done);
        p.fillRect(done, pal.color(QPalette::Highlight));
        p.setPen(pal.color(QPalette::HighlightedText));
        p.drawText(r, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_percent = 0;
};

CPleaseWaitWnd::CPleaseWaitWnd(CPleaseWaitDlg& logic)
    : CDialog(CPleaseWaitDlg::kDialogId, nullptr), m_logic(logic) {
    m_strText = logic.GetText();
}

CPleaseWaitWnd::~CPleaseWaitWnd() {
    DestroyWindow();
}

void CPleaseWaitWnd::BuildTemplate() {
    QWidget* w = GetWidget();
    w->setProperty(kStepsAside, true);
    w->setWindowTitle(QStringLiteral("Please Wait"));
    w->setCursor(Qt::WaitCursor);
    auto* layout = new QVBoxLayout(w);
    m_pText = new CProgressText(w);
    m_pText->Set(QString::fromUtf8(m_strText.c_str()), m_nProgress);
    layout->addWidget(m_pText);
    AddControl(CPleaseWaitDlg::kTextControlId, m_pText);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), w);
    cancel->setCursor(Qt::ArrowCursor);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    AddControl(IDCANCEL, cancel);
}

void CPleaseWaitWnd::OnOK() {}

void CPleaseWaitWnd::OnCancel() {
    m_logic.Cancel();
}

void CPleaseWaitWnd::Show(HWND owner, HWND centre) {
    if (!GetWidget() && !Create(CPleaseWaitDlg::kDialogId)) return;
    CWnd* pOwner = owner ? CWnd::FromHandle(owner) : AfxGetMainWnd();
    CWnd* pCentre = centre ? CWnd::FromHandle(centre) : nullptr;
    if (pOwner && pOwner != this) pOwner->EnableWindow(FALSE);
    StandOver(pCentre ? pCentre : pOwner);
    CenterWindow(pCentre ? pCentre : pOwner);
    ShowWindow(SW_SHOW);
    BringToFront(GetWidget());
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(TRUE);
        cancel->ShowWindow(SW_SHOW);
        cancel->SetFocus();
    }
    UpdateWindow();
}

void CPleaseWaitWnd::Hide(HWND owner) {
    CWnd* pOwner = owner ? CWnd::FromHandle(owner) : AfxGetMainWnd();
    if (pOwner && pOwner != this) pOwner->EnableWindow(TRUE);
    if (GetWidget()) {
        ShowWindow(SW_HIDE);
        // Back under the main window: the window it stood over may go.
        CWnd* main = AfxGetMainWnd();
        StandOverWidget(main && main != this ? main->GetWidget() : nullptr);
    }
    if (pOwner && pOwner != this) {
        pOwner->ShowWindow(SW_SHOW);
        pOwner->SetFocus();
    }
}

// The window becomes a child window of the one it waits for, so window
// managers keep it above that window and that window's modality leaves its
// Cancel usable. A wait that starts while a modal window runs serves that
// window, whatever its owner.
void CPleaseWaitWnd::StandOver(CWnd* pWnd) {
    QWidget* over = pWnd ? pWnd->GetTopLevelParent()->GetWidget() : nullptr;
    if (QWidget* modal = ActiveModalWindow(); modal && modal != GetWidget()) over = modal;
    StandOverWidget(over);
}

void CPleaseWaitWnd::StandOverWidget(QWidget* over) {
    QWidget* w = GetWidget();
    if (!w || over == w) return;
    if (w->parentWidget() != over) w->setParent(over, w->windowFlags());
}

// The window stepped aside when a modal dialog began. A wait inside that
// dialog serves it: the window stands over it, takes its input away from it
// (window-modal) and shows, and steps aside again when the wait is over, so it
// is not left standing over a dialog that the user works with.
void CPleaseWaitWnd::WaitStarted() {
    if (m_nWaits++ > 0) return;
    QWidget* w = GetWidget();
    QWidget* modal = ActiveModalWindow();
    if (!w || w->isVisible() || !w->property(kSteppedAside).toBool() || !modal || modal == w)
        return;
    m_pServed = modal;
    m_pStoodOver = w->parentWidget();
    StandOverWidget(modal);
    SetWindowModal(w, true);
    PlaceCentred(w, modal);
    w->show();
    BringToFront(w);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(TRUE);
        cancel->SetFocus();
    }
    UpdateWindow();
}

void CPleaseWaitWnd::WaitEnded() {
    if (m_nWaits == 0 || --m_nWaits > 0 || !m_pServed) return;
    m_pServed = nullptr;
    QWidget* w = GetWidget();
    if (!w) return;
    // The program hid it meanwhile (the wait window ended): it stays hidden.
    const bool stillUp = w->isVisible() && m_logic.IsShown();
    w->hide();
    SetWindowModal(w, false);
    StandOverWidget(m_pStoodOver);
    if (stillUp) w->setProperty(kSteppedAside, true);
}

void CPleaseWaitWnd::SetText(const std::string& text) {
    m_strText = text;
    if (m_pText && GetWidget()) m_pText->Set(QString::fromUtf8(text.c_str()), m_nProgress);
}

void CPleaseWaitWnd::SetProgress(int percent) {
    m_nProgress = percent;
    if (m_pText && GetWidget()) {
        m_pText->Set(QString::fromUtf8(m_strText.c_str()), percent);
        m_pText->repaint();
    }
}

void InstallPleaseWaitWindow() {
    SetPleaseWaitViewFactory([](CPleaseWaitDlg& logic) -> std::unique_ptr<IPleaseWaitView> {
        return std::make_unique<CPleaseWaitWnd>(logic);
    });
}
