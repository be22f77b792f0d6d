/*
 * Keeps status bar panes as a vector of id, style, width, text and a QLabel in one horizontal row.
 * Every setter stores its value and calls Show, which alone decides what the label displays and
 * how wide it is. UpdatePane wraps a pane in CPaneCmdUI so an update rule can change its text or
 * enabled state through the pane setters.
 */
#include "platform/ui/bars/status_bar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "res/string_table.h"

namespace {

// Maps an update rule's calls onto one pane. Enable and SetText change the pane only when the
// value differs, so a rule run on every idle pass does not re-run Show each time. Check and radio
// state are ignored.
class CPaneCmdUI : public CCmdUI {
public:
    CPaneCmdUI(CStatusBar& bar, int index) : m_bar(bar), m_index(index) {}
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        UINT style = m_bar.GetPaneStyle(m_index);
        UINT want = bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        if (want != style) m_bar.SetPaneStyle(m_index, want);
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const std::string& text) override {
        if (m_bar.GetPaneText(m_index) != text) m_bar.SetPaneText(m_index, text);
    }

private:
    CStatusBar& m_bar;
    int m_index;
};

}  // namespace

QWidget* CStatusBar::Create(QWidget* pParent, UINT nID) {
    if (GetWidget()) return GetWidget();
    auto* w = new QWidget(pParent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    AttachBar(w, nID);
    return w;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    QWidget* w = GetWidget();
    // A count of 0 clears all panes; a positive count needs an array.
    if (!w || (nIDCount > 0 && !lpIDArray)) return FALSE;
    // The old labels are deleted and rebuilt, so QLabel pointers from GetPaneWidget become
    // invalid.
    for (Pane& p : m_panes) delete p.label;
    m_panes.clear();
    auto* row = static_cast<QHBoxLayout*>(w->layout());
    QFontMetrics fm(w->font());
    for (int i = 0; i < nIDCount; ++i) {
        Pane p;
        p.id = lpIDArray[i];
        // An id with no string starts with empty text.
        if (p.id != ID_SEPARATOR) p.text = LoadString(p.id).value_or(std::string());
        // A separator becomes a borderless pane that stretches, the message pane.
        p.style = p.id == ID_SEPARATOR ? SBPS_NOBORDERS | SBPS_STRETCH : SBPS_NORMAL;
        // The starting width is that text's width; a separator's empty text gives 0.
        p.width = fm.horizontalAdvance(QString::fromStdString(p.text));
        p.label = new QLabel(w);
        p.label->setFrameStyle(p.id == ID_SEPARATOR ? QFrame::NoFrame
                                                    : QFrame::Panel | QFrame::Sunken);
        row->addWidget(p.label, (p.style & SBPS_STRETCH) ? 1 : 0);
        m_panes.push_back(p);
        // Show indexes m_panes, so it must run after push_back.
        Show(i);
    }
    return TRUE;
}

int CStatusBar::MaxPaneWidth(const QFontMetrics& fm) {
    // The cap is 40 of the font's average character widths.
    return fm.averageCharWidth() * 40;
}

void CStatusBar::Show(int nIndex) {
    Pane& p = m_panes[nIndex];
    if (!p.label) return;
    // Disabling blanks only the label; the stored text comes back when the pane is enabled again.
    const QString text = (p.style & SBPS_DISABLED) ? QString() : QString::fromStdString(p.text);
    if (p.style & SBPS_STRETCH) {
        // The message pane takes what is left and never widens the window.
        p.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        p.label->setText(text);
        return;
    }
    // A pane is at most about 40 characters wide: a longer text (a view's
    // name) ends in an ellipsis instead of widening the window.
    // The text's exact width, rounded up: a width rounded to the nearest
    // pixel can be a fraction short, and the text would lose its end.
    const QFontMetrics fm(p.label->font());
    const int need =
        static_cast<int>(std::ceil(QFontMetricsF(p.label->font()).horizontalAdvance(text)));
    // The room is at least the pane width, growing with the text up to the cap. With width 50,
    // need 300 and cap 280, the room is 280 and the text is elided. A width of 400 gives 400.
    const int room = std::max(p.width, std::min(need, MaxPaneWidth(fm)));
    const QString shown = need <= room ? text : fm.elidedText(text, Qt::ElideRight, room);
    p.label->setText(shown);
    // The full text shows as a tooltip only when the label shows an elided text.
    p.label->setToolTip(shown == text ? QString() : text);
    // The fixed width is the room plus 6 pixels, so later layout neither grows nor shrinks the
    // pane.
    p.label->setFixedWidth(room + 6);
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[i].id == nIDFind) return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    // 0 for an index out of range, the same value as ID_SEPARATOR.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].id : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, const std::string& text) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    m_panes[nIndex].text = text;
    Show(nIndex);
    return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].text : std::string();
}

std::string CStatusBar::GetShownText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount() || !m_panes[nIndex].label) return {};
    return m_panes[nIndex].label->text().toStdString();
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[nIndex];
    p.id = nID;
    p.style = nStyle;
    // The width becomes the least room Show gives the text.
    p.width = cxWidth;
    Show(nIndex);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    nID = m_panes[nIndex].id;
    nStyle = m_panes[nIndex].style;
    cxWidth = m_panes[nIndex].width;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    m_panes[nIndex].style = nStyle;
    Show(nIndex);
}

void CStatusBar::SetMessageText(const std::string& text) {
    // Pane 0 is taken as the message pane; with no panes the call does nothing.
    SetPaneText(0, text);
}

void CStatusBar::UpdatePane(int nIndex, const std::function<void(CCmdUI*)>& rule) {
    if (nIndex < 0 || nIndex >= GetCount() || !rule) return;
    CPaneCmdUI ui(*this, nIndex);
    // Lets the rule read which pane's id it is updating.
    ui.m_nID = m_panes[nIndex].id;
    rule(&ui);
}

QLabel* CStatusBar::GetPaneWidget(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].label : nullptr;
}
