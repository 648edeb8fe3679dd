#pragma once
// A contact that began or ended during a physics step, as recorded inside
// the step: handles and values only, read after the step.
#include "platform/Math.h"
#include "platform/physics/Collider2DRef.h"

#include <array>

namespace eng {

struct ContactSide {
    Collider2DRef ref;               ///< the collider and its object
    Handle<GameObject> bodyObject;   ///< object of the carrying Rigidbody2D, when another object
};

struct ContactEvent {
    bool begin = true;               ///< false: the contact ended
    const void* key = nullptr;       ///< identifies the contact until its end is processed
    bool sensor = false;             ///< either side is a trigger
    ContactSide a, b;
    std::array<Vec2, 2> points{};    ///< world units
    int pointCount = 0;
    Vec2 normal{};                   ///< unit, from a toward b
    Vec2 relativeVelocity{};         ///< a's velocity minus b's at the first point, world units/s
};

} // namespace eng
