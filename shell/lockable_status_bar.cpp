/*
 * Builds five label panes: pane 0 stretches on the left and panes 1 to 4 sit at the right as
 * permanent widgets. The lock decides which of SetText and SetPrompt may write pane 0; the other
 * panes are written regardless, and pane numbers outside 0 to 4 are ignored.
 */
#include "shell/lockable_status_bar.h"

#include <QLabel>

CLockableStatusBar::CLockableStatusBar(QWidget* parent) : QStatusBar(parent) {
    for (int i = 0; i < 5; ++i) {
        m_panes[i] = new QLabel(this);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == 0)
            addWidget(m_panes[i], 1);
        else
            addPermanentWidget(m_panes[i]);
    }
}

void CLockableStatusBar::SetText(const std::string& text) {
    if (m_bLocked) m_panes[0]->setText(QString::fromStdString(text));
}

void CLockableStatusBar::SetPrompt(const std::string& text) {
    if (!m_bLocked) m_panes[0]->setText(QString::fromStdString(text));
}

void CLockableStatusBar::SetPaneText(int pane, const std::string& text) {
    if (pane >= 0 && pane < 5) m_panes[pane]->setText(QString::fromStdString(text));
}

std::string CLockableStatusBar::GetPaneText(int pane) const {
    return pane >= 0 && pane < 5 ? m_panes[pane]->text().toStdString() : std::string();
}

void CLockableStatusBar::ShowPane(int pane, bool show) {
    if (pane >= 0 && pane < 5) m_panes[pane]->setVisible(show);
}

bool CLockableStatusBar::IsPaneShown(int pane) const {
    // isHidden reports an explicit hide, so a pane counts as shown even while the bar is hidden.
    return pane >= 0 && pane < 5 && !m_panes[pane]->isHidden();
}
