/*
 * Lays out bars in rows of bands. Each band is a box holding a gripper and the bar's widget, and
 * the boxes sit in horizontal rows inside one vertical layout. Every insert, delete, move or style
 * change calls Relayout, which rebuilds all rows from m_bands in order. Releasing a gripper maps
 * the drop point to the band under it and calls MoveBand. On each bar, a follower event filter
 * keeps the box's visibility tied to both the bar and the band's RBBS_HIDDEN flag.
 */
#include "platform/ui/bars/rebar.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A band's box: its preferred width is the band's width.
class CBandBox : public QWidget {
public:
    explicit CBandBox(QWidget* parent) : QWidget(parent) {}
    int m_cx = 0;
    QSize sizeHint() const override {
        QSize s = QWidget::sizeHint();
        // A width of 0 or less, or of 32767 and above, keeps Qt's own hint width; only a width in
        // between replaces it.
        if (m_cx > 0 && m_cx < 32767) s.setWidth(m_cx);
        return s;
    }
};

// A band shows while its bar does: hiding a bar hides its band.
class CBandFollower : public QObject {
public:
    explicit CBandFollower(QWidget* box) : QObject(box), m_box(box) {}
    // The box shows only while the bar is not hidden and m_show is set, so showing a bar whose
    // band has RBBS_HIDDEN leaves the band hidden. Returning false lets the bar still get the
    // event.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::HideToParent || e->type() == QEvent::ShowToParent)
            m_box->setVisible(!static_cast<QWidget*>(watched)->isHidden() && m_show);
        return false;
    }
    bool m_show = true;  // the band's own flag (RBBS_HIDDEN clear)

private:
    QWidget* m_box;
};

}  // namespace

class CBandGripper : public QWidget {
public:
    CBandGripper(CReBar* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setFixedWidth(6);
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPalette pal = palette();
        // Draws a pair of offset dots every 4 pixels, stopping 3 pixels short of the bottom. A
        // gripper 10 pixels high gets dots at y 3 only.
        for (int y = 3; y + 3 < height(); y += 4) {
            p.fillRect(1, y, 2, 2, pal.color(QPalette::Light));
            p.fillRect(2, y + 1, 2, 2, pal.color(QPalette::Dark));
        }
    }
    // Accepting the press makes Qt send the matching release to this gripper, even when the mouse
    // is let go over another band.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Passes the release point in global coordinates so GripperReleased can test it against
        // every band's box.
        if (e->button() == Qt::LeftButton)
            m_owner->GripperReleased(this, e->globalPosition().toPoint());
    }

private:
    CReBar* m_owner;
};

QWidget* CReBar::Create(QWidget* pParent, UINT nID) {
    // A second Create returns the widget made the first time and changes nothing.
    if (GetWidget()) return GetWidget();
    auto* w = new QWidget(pParent);
    m_rows = new QVBoxLayout(w);
    m_rows->setContentsMargins(1, 1, 1, 1);
    m_rows->setSpacing(1);
    AttachBar(w, nID);
    return w;
}

int CReBar::InsertBand(int nBand, CWnd* pBar, UINT nStyle, int cx, int cxMinChild, int cyMinChild) {
    QWidget* w = GetWidget();
    // Fails with -1 before Create, for a bar without a widget, or for a bar that already has a
    // band.
    if (!w || !pBar || !pBar->GetWidget() || FindBand(pBar) >= 0) return -1;
    // Any index out of range, including -1, appends. With 3 bands, nBand -1 becomes 3.
    if (nBand < 0 || nBand > GetBandCount()) nBand = GetBandCount();
    Band b;
    b.child = pBar;
    b.style = nStyle;
    b.cx = cx;
    b.cxMin = cxMinChild;
    b.cyMin = cyMinChild;
    auto* box = new CBandBox(w);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto* grip = new CBandGripper(this, box);
    if (nStyle & RBBS_NOGRIPPER) grip->hide();
    lay->addWidget(grip);
    QWidget* bw = pBar->GetWidget();
    bool hiddenBar = bw->testAttribute(Qt::WA_WState_ExplicitShowHide) && bw->isHidden();
    pBar->GetWidget()->setParent(box);
    lay->addWidget(pBar->GetWidget(), 1);
    pBar->GetWidget()->setVisible(!hiddenBar);
    // The follower is a child of the box, so deleting the box in DeleteBand also deletes the
    // follower.
    auto* follower = new CBandFollower(box);
    pBar->GetWidget()->installEventFilter(follower);
    b.follower = follower;
    b.box = box;
    b.gripper = grip;
    m_bands.insert(m_bands.begin() + nBand, b);
    Relayout();
    return nBand;
}

BOOL CReBar::DeleteBand(int nBand) {
    if (nBand < 0 || nBand >= GetBandCount()) return FALSE;
    // Copied before the erase, because the box, follower and child are still needed below.
    Band b = m_bands[nBand];
    m_bands.erase(m_bands.begin() + nBand);
    if (QWidget* child = b.child->GetWidget()) {
        // The bar is unhooked from the follower and given back to the rebar widget before the box
        // is deleted. Without this, deleting the box would delete the bar's widget along with it.
        child->removeEventFilter(b.follower);
        child->hide();
        child->setParent(GetWidget());
    }
    delete b.box;
    Relayout();
    return TRUE;
}

BOOL CReBar::GetBandInfo(int nBand, ReBarBandInfo& info) const {
    if (nBand < 0 || nBand >= GetBandCount()) return FALSE;
    const Band& b = m_bands[nBand];
    info.pChild = b.child;
    info.fStyle = b.style;
    // A shown band reports its current laid-out width; a hidden one reports the cx it was given.
    info.cx = b.box->isVisible() ? b.box->width() : b.cx;
    info.cxMinChild = b.cxMin;
    info.cyMinChild = b.cyMin;
    return TRUE;
}

BOOL CReBar::SetBandStyle(int nBand, UINT nStyle) {
    if (nBand < 0 || nBand >= GetBandCount()) return FALSE;
    m_bands[nBand].style = nStyle;
    Relayout();
    return TRUE;
}

int CReBar::FindBand(const CWnd* pBar) const {
    for (int i = 0; i < GetBandCount(); ++i)
        if (m_bands[i].child == pBar) return i;
    return -1;
}

BOOL CReBar::MoveBand(int nFrom, int nTo) {
    // nTo is an index after the band is taken out. With bands A B C, MoveBand(0, 2) gives B C A.
    if (nFrom < 0 || nFrom >= GetBandCount() || nTo < 0 || nTo >= GetBandCount()) return FALSE;
    Band b = m_bands[nFrom];
    m_bands.erase(m_bands.begin() + nFrom);
    m_bands.insert(m_bands.begin() + nTo, b);
    Relayout();
    return TRUE;
}

BOOL CReBar::ShowBand(int nBand, BOOL bShow) {
    if (nBand < 0 || nBand >= GetBandCount()) return FALSE;
    Band& b = m_bands[nBand];
    // Only the RBBS_HIDDEN bit changes; the other style bits stay.
    b.style = bShow ? (b.style & ~RBBS_HIDDEN) : (b.style | RBBS_HIDDEN);
    Relayout();
    return TRUE;
}

QWidget* CReBar::GetGripper(int nBand) const {
    return nBand >= 0 && nBand < GetBandCount() ? m_bands[nBand].gripper : nullptr;
}

void CReBar::GripperReleased(QWidget* gripper, QPoint globalPos) {
    int from = -1, to = -1;
    for (int i = 0; i < GetBandCount(); ++i) {
        // Finds the gripper's band and the visible box under the point in one pass. If boxes
        // overlap, the later one wins.
        if (m_bands[i].gripper == gripper) from = i;
        QWidget* box = m_bands[i].box;
        if (box->isVisible() && box->rect().contains(box->mapFromGlobal(globalPos))) to = i;
    }
    // A release over its own band, or outside every band, moves nothing.
    if (from >= 0 && to >= 0 && from != to) MoveBand(from, to);
}

void CReBar::Relayout() {
    // Before Create there are no rows to fill.
    if (!m_rows) return;
    // Take the rows apart (the boxes stay children of the rebar).
    while (QLayoutItem* row = m_rows->takeAt(0)) {
        if (QLayout* l = row->layout())
            while (QLayoutItem* it = l->takeAt(0)) delete it;
        delete row;
    }
    QHBoxLayout* row = nullptr;
    std::vector<std::pair<QHBoxLayout*, QWidget*>> lastOfRow;
    for (Band& b : m_bands) {
        auto* box = static_cast<CBandBox*>(b.box);
        bool hidden =
            (b.style & RBBS_HIDDEN) || !b.child->GetWidget() || b.child->GetWidget()->isHidden();
        // Keeps the follower's flag in step, so a later show or hide of the bar still respects
        // RBBS_HIDDEN.
        static_cast<CBandFollower*>(b.follower)->m_show = !(b.style & RBBS_HIDDEN);
        box->setVisible(!hidden);
        // A band hidden by its flag takes no place in any row. A band hidden only because its bar
        // is hidden is still added to the row, so its RBBS_BREAK still starts a row.
        if (hidden && (b.style & RBBS_HIDDEN)) continue;
        // The first placed band, and every band with RBBS_BREAK, starts a new row.
        if (!row || (b.style & RBBS_BREAK)) {
            row = new QHBoxLayout;
            row->setSpacing(2);
            m_rows->addLayout(row);
        }
        box->m_cx = b.cx;
        // The band's minimum is its child's; the gripper beside it comes on
        // top, and a child of fixed size is never squeezed.
        const QSize chrome = box->layout() ? box->layout()->minimumSize() : QSize();
        // With the gripper's fixed width of 6 and the box spacing of 2, a gripper adds 8 pixels.
        const int gripper =
            (b.style & RBBS_NOGRIPPER) ? 0 : b.gripper->width() + box->layout()->spacing();
        // With cxMin 25 and a gripper this is 33, unless the box layout's own minimum is wider.
        const int least = std::max(b.cxMin + gripper, chrome.width());
        box->setMinimumSize(least, b.cyMin);
        // A fixed band is never narrower than its minimum. With cx 20 and least 33, it is fixed at
        // 33.
        if (b.style & RBBS_FIXEDSIZE)
            box->setFixedWidth(std::max(b.cx, least));
        else
            box->setMaximumWidth(QWIDGETSIZE_MAX);
        row->addWidget(box, 0);
        // lastOfRow ends up holding one entry per row, pointing at that row's last placed box.
        if (!lastOfRow.empty() && lastOfRow.back().first == row)
            lastOfRow.back().second = box;
        else
            lastOfRow.emplace_back(row, box);
    }
    // Only the last band of each row stretches; all others keep their hinted width.
    for (auto& [r, box] : lastOfRow) r->setStretchFactor(box, 1);
    // A trailing stretch keeps the rows packed at the top.
    m_rows->addStretch(1);
}
