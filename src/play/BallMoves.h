#pragma once
// The moves the level ball and the endless ball share: the same shot from a
// cup, the same rest in a cup, the same lucky text and rescue kick.
#include "platform/anim/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

#include <functional>

namespace eng {
class GameObject;
class World;
} // namespace eng
class PlayerCup;

class BallMoves final {
public:
    /// A press on the shoot area calls `shoot`, and nothing else that was bound before.
    static void BindShootArea(eng::GameObject* area, std::function<void()> shoot);
    /// The punch lifts the cup 1.5 units over its rest height in 0.1 s (to its
    /// rest height and back, so quick shots cannot make it drift) and turns it
    /// to a random whole angle in [-20, 20] degrees in 0.2 s.
    static void PunchCup(eng::GameObject* cup, float restLocalY);
    /// The ball leaves `cup`: its collider on, a child of the world beside the
    /// cup's floor, a dynamic body and a trigger until the next enable bar.
    static void Leave(eng::GameObject* ball, eng::GameObject* cup);
    /// The launch: the ball's velocity (world units/s) and gravity scale.
    static void Throw(eng::GameObject* ball, float vx, float vy, float gravityScale);
    /// After the launch the cup sinks back to its rest height in 0.6 s.
    static void SinkCup(eng::GameObject* cup, float restLocalY);
    /// The cup turns back to its lean in 0.2 s: a tilt cup's angle, else upright.
    static void TurnCupBack(eng::GameObject* cup, bool ifTilt, bool ifTiltLeft);
    /// The hand slides off to the right in 0.3 s, then waits hidden and turned
    /// down at its rest under the ball, where the next punch starts.
    static void SendHandAway(eng::GameObject* hand);
    /// What follows the throw: 0.1 s on the cup sinks back, 0.1 s later it
    /// turns back to its lean and the hand goes away. A cup that is gone or
    /// stopped is left where it is.
    static eng::Routine AfterThrow(eng::Handle<PlayerCup> cup, eng::Handle<eng::GameObject> hand);
    /// A copy of `text` on the cup pops up in 0.7 s, fades in 0.2 s and hides.
    static void ShowLucky(eng::World& world, const eng::TemplateRef& text, eng::GameObject* cup);
    /// The ball at rest in the cup: `height` world units over its origin, a
    /// child of the cup, a static body without spin, its collider off.
    static void RestIn(eng::GameObject* ball, eng::GameObject* cup, float height);
    /// A ball that stays in the air is kicked up and towards the middle.
    static void Kick(eng::GameObject* ball);
};
