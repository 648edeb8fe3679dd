#pragma once
// Position, z rotation and scale of a scene object relative to its parent.
// The world values are derived on demand from the parent chain.
#include "platform/Math.h"

namespace eng {

class GameObject;

/// 2D affine map: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1; ///< linear part, columns (a,b) and (c,d)
    float tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
public:
    explicit Transform(GameObject* owner) : m_owner(owner) {}

    Vec3 localPosition{};
    float localRotation = 0; ///< z angle, degrees, counter-clockwise
    Vec3 localScale{1, 1, 1};

    /// World position; z is carried through unchanged from the chain's sum.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World z rotation in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    Vec2 lossyScale() const;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    GameObject* gameObject() const { return m_owner; }

private:
    GameObject* m_owner;
};

} // namespace eng
