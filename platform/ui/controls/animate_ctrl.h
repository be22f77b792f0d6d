#pragma once
// CAnimateCtrl: the framework's animation control. It shows a row of frames
// one after another on a timer; Open takes the frames of a known animation
// id (the search animation is drawn by search_animation.h, not loaded from
// an image of elsewhere) or frames given directly.

#include <QPixmap>
#include <QSize>
#include <vector>

#include "platform/ui/windows/wnd.h"

class QLabel;
class QTimer;

class CAnimateCtrl : public CWnd {
public:
    CAnimateCtrl();
    ~CAnimateCtrl() override;

    QWidget* Create(QWidget* pParent, QSize size, UINT nID);
    // A known animation by resource id; FALSE for an unknown id.
    BOOL Open(UINT nID);
    BOOL Open(std::vector<QPixmap> frames, int msPerFrame);
    void Close();

    // nTo (UINT)-1: the last frame; nRep (UINT)-1: repeat until Stop.
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep);
    BOOL Stop();
    BOOL Seek(UINT nTo);

    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    int GetCurrentFrame() const { return m_nFrame; }
    BOOL IsPlaying() const { return m_bPlaying; }
    // One timer step: the next frame, the next round or the end.
    void AdvanceFrame();
    QPixmap GetFrame(int n) const;

private:
    void ShowFrame(int n);

    QLabel* m_pLabel = nullptr;
    QTimer* m_pTimer = nullptr;
    QSize m_size;
    std::vector<QPixmap> m_frames;
    int m_msPerFrame = 100;
    int m_nFrame = 0;
    int m_nFrom = 0;
    int m_nTo = 0;
    UINT m_nRepLeft = 0;
    bool m_bPlaying = false;
};
