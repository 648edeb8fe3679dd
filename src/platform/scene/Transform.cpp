/*
 * Composes 2D affine maps and derives world poses from the parent chain. WorldStamp does the
 * caching: it checks ancestors first, compares inputs and rebuilds the matrix only on a
 * difference, and WorldMatrix and the position methods rely on it. Rotation, scale and z are
 * instead summed or multiplied along the chain on each call. Stamps and windows are unlocked
 * process-wide counters, so all this belongs to one thread.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace eng {

// The right-hand map applies first: a move by (1, 2) times a scale of 2 takes (3, 4) to (7, 10).
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map flattened by a near-zero scale has no inverse; only its offset is undone, which avoids
    // dividing by zero.
    if (std::fabs(det) < 1e-12f) return Affine{1, 0, 0, 1, -tx, -ty};
    float id = 1.f / det;
    Affine r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales, then rotates, then moves: 90 degrees with scale (2, 3) gives columns of about (0, 2) and
// (-3, 0).
Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return Affine{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine Transform::LocalMatrix() const {
    return Affine::TRS(localPosition.xy(), localRotation, {localScale.x, localScale.y});
}

namespace {
uint64_t s_lastStamp = 0;
// Window numbers are never reused, so a check made in an earlier window cannot pass for a current
// one.
uint64_t s_lastWindow = 0;
uint64_t s_window = 0; ///< the open Unchanging window, 0 when none
int s_windowDepth = 0;
} // namespace

Transform::Unchanging::Unchanging() {
    // Nested windows share the outermost one's number.
    if (s_windowDepth++ == 0) s_window = ++s_lastWindow;
}

Transform::Unchanging::~Unchanging() {
    if (--s_windowDepth == 0) s_window = 0;
}

// Reports each change once. A caller that dropped a true result would leave the world matrix
// stale.
bool Transform::RefreshLocal() const {
    LocalCache& k = m_local;
    const Vec2 pos = localPosition.xy(), scale{localScale.x, localScale.y};
    if (k.valid && k.pos.x == pos.x && k.pos.y == pos.y && k.rot == localRotation && k.scale.x == scale.x &&
        k.scale.y == scale.y)
        return false;
    k = {.pos = pos, .scale = scale, .rot = localRotation, .valid = true, .matrix = LocalMatrix()};
    return true;
}

uint64_t Transform::WorldStamp() const {
    if (s_window != 0 && m_world.checkedIn == s_window) return m_world.stamp;
    const GameObject* parent = m_owner->Parent();
    const uint64_t parentStamp = parent ? parent->transform.WorldStamp() : 0;
    const bool localChanged = RefreshLocal();
    WorldCache& w = m_world;
    w.checkedIn = s_window;
    // A moved ancestor shows as a new parent stamp: if the parent goes from 5 to 9, this one is
    // rebuilt and gets 10.
    if (w.stamp != 0 && !localChanged && w.parent == parent && w.parentStamp == parentStamp) return w.stamp;
    // Innermost first, as the chain has always been multiplied; the
    // ancestors' local matrices are fresh from their own stamps above.
    Affine m = m_local.matrix;
    for (const GameObject* p = parent; p; p = p->Parent()) m = p->transform.m_local.matrix * m;
    w = {.parent = parent, .parentStamp = parentStamp, .stamp = ++s_lastStamp, .checkedIn = s_window, .matrix = m};
    return w.stamp;
}

Affine Transform::WorldMatrix() const {
    WorldStamp();
    return m_world.matrix;
}

Vec3 Transform::position() const {
    Vec2 p = WorldMatrix().Apply({0, 0});
    float z = localPosition.z;
    for (GameObject* q = m_owner->Parent(); q; q = q->Parent()) z += q->transform.localPosition.z;
    return {p.x, p.y, z};
}

// Inverts position(): under a parent at z 3, a world z of 5 is stored as 2.
void Transform::SetPosition(Vec3 world) {
    GameObject* parent = m_owner->Parent();
    if (!parent) {
        localPosition = world;
        return;
    }
    Vec2 local = parent->transform.WorldMatrix().Inverse().Apply(world.xy());
    float pz = parent->transform.position().z;
    localPosition = {local.x, local.y, world.z - pz};
}

// The sum is not wrapped: 270 under 180 gives 450.
float Transform::rotation() const {
    float r = localRotation;
    for (GameObject* p = m_owner->Parent(); p; p = p->Parent()) r += p->transform.localRotation;
    return r;
}

void Transform::SetRotation(float degrees) {
    GameObject* parent = m_owner->Parent();
    localRotation = parent ? degrees - parent->transform.rotation() : degrees;
}

// Ignores rotation, so it is exact only where no turned child sits under an uneven scale.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (GameObject* p = m_owner->Parent(); p; p = p->Parent()) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
    }
    return s;
}

} // namespace eng
