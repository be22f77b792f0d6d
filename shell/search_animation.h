#pragma once
// The search animation beside the menu bar: 53 by 25 pixels, playing its
// frames over and over while a search runs and showing the first when idle.

#include <QLabel>
#include <QTimer>

class CSearchAnimation : public QLabel {
public:
    explicit CSearchAnimation(QWidget* parent);
    void Play();
    void Stop();
    bool IsPlaying() const { return m_timer.isActive(); }
    int GetFrame() const { return m_nFrame; }

private:
    void ShowFrame(int n);
    QTimer m_timer;
    int m_nFrame = 0;
};
