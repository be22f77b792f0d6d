#pragma once
// The search animation's frames, drawn here: a magnifying glass sweeping
// over a row of three small print servers, whose lamps light in turn.

#include <QPixmap>
#include <QSize>
#include <vector>

std::vector<QPixmap> DrawSearchAnimation(QSize size, int nFrames = 12);
constexpr int kSearchAnimationMsPerFrame = 100;
