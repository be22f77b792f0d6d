/*
 * Animates the search label: a 120 ms timer advances the frame index modulo kAnimationFrames and
 * shows each frame's pixmap, while Play and Stop both reset to frame 0, so an idle label shows the
 * first frame.
 */
#include "shell/search_animation.h"

#include "shell/shell_images.h"

CSearchAnimation::CSearchAnimation(QWidget* parent) : QLabel(parent) {
    setFixedSize(53, 25);
    setObjectName(QStringLiteral("searchAnimation"));
    m_timer.setInterval(120);
    QObject::connect(&m_timer, &QTimer::timeout, this,
                     [this] { ShowFrame((m_nFrame + 1) % kAnimationFrames); });
    ShowFrame(0);
}

void CSearchAnimation::Play() {
    ShowFrame(0);
    m_timer.start();
}

void CSearchAnimation::Stop() {
    m_timer.stop();
    ShowFrame(0);
}

void CSearchAnimation::ShowFrame(int n) {
    m_nFrame = n;
    setPixmap(AnimationFrame(n));
}
