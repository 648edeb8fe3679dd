#pragma once
// Position, z rotation and scale of a scene object relative to its parent.
// The world values are derived on demand from the parent chain.
//
// The local fields are written directly all over the game, so there is no
// setter to raise a dirty flag; instead each transform keeps its last local
// matrix and world matrix with the inputs they came from, and a stamp that
// changes whenever its world matrix does. A world matrix is valid while its
// own local values, its parent and the parent's stamp are unchanged, which
// costs a compare per ancestor instead of a sine, a cosine and a product. It
// is recomputed in the same order as always, so it holds the very same bits.
#include "platform/Math.h"

#include <cstdint>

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
    /// Changes whenever WorldMatrix() does (re-parenting included); never 0.
    /// Compare two readings to tell whether anything above moved.
    uint64_t WorldStamp() const;

    /// While one is alive the caller promises that no transform changes (nor
    /// any parent): a world matrix checked once is then taken as valid
    /// without walking its chain again. For passes that read many poses.
    class Unchanging {
    public:
        Unchanging();
        ~Unchanging();
        Unchanging(const Unchanging&) = delete;
        Unchanging& operator=(const Unchanging&) = delete;
    };
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    GameObject* gameObject() const { return m_owner; }

private:
    /// Brings the local matrix up to date; true when it had to be remade.
    bool RefreshLocal() const;

    GameObject* m_owner;
    struct LocalCache {
        Vec2 pos{}, scale{};
        float rot = 0;
        bool valid = false;
        Affine matrix;
    };
    struct WorldCache {
        const GameObject* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0; ///< 0: not computed yet
        uint64_t checkedIn = 0; ///< the Unchanging window it was last checked in
        Affine matrix;
    };
    mutable LocalCache m_local;
    mutable WorldCache m_world;
};

} // namespace eng
