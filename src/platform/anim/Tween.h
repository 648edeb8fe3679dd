#pragma once
// Tweens of scene-object transforms and plain values, on the current world.
//   Tween::LocalMoveY(panel, 400, {.duration = 0.3f, .ease = Ease::OutBack});
#include "platform/anim/Tweens.h"

#include <functional>

namespace eng {

class GameObject;

namespace Tween {

TweenHandle LocalMove(GameObject* o, Vec3 to, TweenDef def);
TweenHandle LocalMoveX(GameObject* o, float to, TweenDef def);
TweenHandle LocalMoveY(GameObject* o, float to, TweenDef def);
/// World position (units of the object's space: world units or layout units).
TweenHandle Move(GameObject* o, Vec3 to, TweenDef def);
TweenHandle MoveX(GameObject* o, float to, TweenDef def);
TweenHandle MoveY(GameObject* o, float to, TweenDef def);
/// z rotation in degrees, local or world.
TweenHandle LocalRotate(GameObject* o, float degrees, TweenDef def);
TweenHandle Rotate(GameObject* o, float degrees, TweenDef def);
TweenHandle Scale(GameObject* o, Vec3 to, TweenDef def);
TweenHandle Scale(GameObject* o, float to, TweenDef def);
TweenHandle ScaleX(GameObject* o, float to, TweenDef def);
TweenHandle ScaleY(GameObject* o, float to, TweenDef def);
/// A plain value from `from` to `to`, reported to onValue; owned by `owner`.
TweenHandle Value(GameObject* owner, float from, float to, std::function<void(float)> onValue, TweenDef def);
TweenHandle DelayedCall(GameObject* owner, float seconds, std::function<void()> fn);

/// Cancels the object's tweens (completions dropped unless complete).
void Kill(GameObject* o, bool complete = false);
void Kill(TweenHandle h, bool complete = false);
void Pause(GameObject* o);
void Resume(GameObject* o);
bool IsActive(TweenHandle h);

/// For other engine modules: a tween of n floats of a component or object.
TweenHandle Custom(GameObject* owner, int channels, TweenManager::Getter get, TweenManager::Setter set,
                   TweenManager::Values to, TweenDef def);

} // namespace Tween
} // namespace eng
