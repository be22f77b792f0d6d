/*
 * Plays a list of frames in a fixed-size QLabel, driven by a QTimer owned by the label. Open loads
 * frames and shows the first. Play sets the range and round count and starts the timer. Each
 * timeout calls AdvanceFrame, which steps through the range and starts it again until the rounds
 * run out. Stop and Seek halt the timer, and ShowFrame alone changes the shown pixmap.
 */
#include "platform/ui/controls/animate_ctrl.h"

#include <QLabel>
#include <QTimer>

#include "platform/ui/controls/search_animation.h"
#include "res/resource_ids.h"

CAnimateCtrl::CAnimateCtrl() = default;

CAnimateCtrl::~CAnimateCtrl() {
    // The label (and its timer) may outlive this object under its Qt parent.
    if (GetWidget() && m_pTimer) {
        m_pTimer->stop();
        // Cuts the timer's link to this object, so a timeout after destruction cannot call
        // AdvanceFrame on it.
        QObject::disconnect(m_pTimer, nullptr, m_pLabel, nullptr);
    }
}

QWidget* CAnimateCtrl::Create(QWidget* pParent, QSize size, UINT nID) {
    if (GetWidget()) return GetWidget();
    m_size = size;
    m_pLabel = new QLabel(pParent);
    m_pLabel->setFixedSize(size);
    m_pLabel->setAlignment(Qt::AlignCenter);
    // The timer is a child of the label, so the label's deletion frees it.
    m_pTimer = new QTimer(m_pLabel);
    QObject::connect(m_pTimer, &QTimer::timeout, m_pLabel, [this] { AdvanceFrame(); });
    AttachWidget(m_pLabel, static_cast<int>(nID), nullptr);
    return m_pLabel;
}

BOOL CAnimateCtrl::Open(UINT nID) {
    if (nID == IDR_SEARCH_ANIMATION)
        return Open(DrawSearchAnimation(m_size.isValid() ? m_size : QSize(53, 25)),
                    kSearchAnimationMsPerFrame);
    return FALSE;
}

BOOL CAnimateCtrl::Open(std::vector<QPixmap> frames, int msPerFrame) {
    // On failure the frames already loaded stay.
    if (frames.empty() || msPerFrame <= 0) return FALSE;
    Stop();
    m_frames = std::move(frames);
    m_msPerFrame = msPerFrame;
    // Opening shows the first frame but does not play.
    ShowFrame(0);
    return TRUE;
}

void CAnimateCtrl::Close() {
    Stop();
    m_frames.clear();
    if (m_pLabel) m_pLabel->clear();
}

BOOL CAnimateCtrl::Play(UINT nFrom, UINT nTo, UINT nRep) {
    int last = GetFrameCount() - 1;
    if (last < 0 || nFrom > static_cast<UINT>(last)) return FALSE;
    m_nFrom = static_cast<int>(nFrom);
    // -1 or any frame past the end means the last frame. With 10 frames, Play(2, -1, 3) plays
    // frames 2 through 9.
    m_nTo = nTo == static_cast<UINT>(-1) || nTo > static_cast<UINT>(last) ? last
                                                                          : static_cast<int>(nTo);
    if (m_nTo < m_nFrom) return FALSE;
    // -1 repeats forever; any other count is the number of rounds.
    m_nRepLeft = nRep;
    m_bPlaying = true;
    ShowFrame(m_nFrom);
    if (m_pTimer) m_pTimer->start(m_msPerFrame);
    return TRUE;
}

BOOL CAnimateCtrl::Stop() {
    m_bPlaying = false;
    if (m_pTimer) m_pTimer->stop();
    return TRUE;
}

BOOL CAnimateCtrl::Seek(UINT nTo) {
    int last = GetFrameCount() - 1;
    if (last < 0) return FALSE;
    Stop();
    ShowFrame(nTo == static_cast<UINT>(-1) || nTo > static_cast<UINT>(last)
                  ? last
                  : static_cast<int>(nTo));
    return TRUE;
}

void CAnimateCtrl::AdvanceFrame() {
    if (!m_bPlaying) return;
    if (m_nFrame < m_nTo) {
        ShowFrame(m_nFrame + 1);
        return;
    }
    // End of a round: again, unless the rounds are used up.
    if (m_nRepLeft != static_cast<UINT>(-1)) {
        // A count of 3 gives three rounds: 3 becomes 2, then 1, then playback stops. Counts 0 and
        // 1 both play one round.
        if (m_nRepLeft <= 1) {
            Stop();
            return;
        }
        --m_nRepLeft;
    }
    ShowFrame(m_nFrom);
}

QPixmap CAnimateCtrl::GetFrame(int n) const {
    return n >= 0 && n < GetFrameCount() ? m_frames[n] : QPixmap();
}

void CAnimateCtrl::ShowFrame(int n) {
    m_nFrame = n;
    // An index out of range still sets m_nFrame but leaves the picture as it was.
    if (m_pLabel && n >= 0 && n < GetFrameCount()) m_pLabel->setPixmap(m_frames[n]);
}
