#pragma once
// Tweens of UI values, on the current world's tween manager. Each is owned by
// the component's object, so Tween::Kill / Pause / Resume of that object
// reach them, and they follow the rules of every tween (start value read at
// start, end value reached exactly, completions after the frame's advance).
//   Tween::Fade(tapText, 0.5f, {.duration = 0.5f, .ease = Ease::InOutSine});
#include "platform/anim/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;

namespace Tween {

/// The graphic's colour alpha, 0..1.
TweenHandle Fade(Graphic* g, float toAlpha, TweenDef def);
/// The graphic's whole colour, alpha included.
TweenHandle ToColor(Graphic* g, Color to, TweenDef def);
/// An image's fill amount, 0..1.
TweenHandle FillAmount(Image* image, float to, TweenDef def);
/// A group's alpha, 0..1.
TweenHandle Fade(CanvasGroup* group, float toAlpha, TweenDef def);

} // namespace Tween
} // namespace eng
