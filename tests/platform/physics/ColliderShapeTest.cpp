/*
 * Checks the pure geometry that turns a box or circle, given in a collider's local space, into a
 * shape in its body's space. Each test passes an Affine, an offset and a size to the Box or Circle
 * factory and reads back the kind, corners, centre or radius. No world or physics step is
 * involved, so failures here point to the shape maths alone.
 */
#include "platform/physics/ColliderShape.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(ColliderShape, BoxCornersFollowScaleRotationAndMirroring) {
    struct Row {
        const char* what;
        Affine toBody;
        Vec2 corner0; // first corner, counter-clockwise from bottom-left in local space
        Vec2 corner2;
    };
    // The box is 2 by 1, so local corner 0 is (-1, -0.5). A quarter turn maps (x, y) to (-y, x),
    // giving (0.5, -1). Mirroring in x would send corner 0 to (1, -0.5) and reverse the winding,
    // so the expected corners require a reordering.
    const Row rows[] = {
        {"identity", Affine{}, {-1, -0.5f}, {1, 0.5f}},
        {"scaled", Affine::TRS({0, 0}, 0, {2, 3}), {-2, -1.5f}, {2, 1.5f}},
        {"moved", Affine::TRS({5, 1}, 0, {1, 1}), {4, 0.5f}, {6, 1.5f}},
        {"quarter turn", Affine::TRS({0, 0}, 90, {1, 1}), {0.5f, -1}, {-0.5f, 1}},
        {"mirrored in x", Affine::TRS({0, 0}, 0, {-1, 1}), {-1, -0.5f}, {1, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ColliderShape s = ColliderShape::Box(r.toBody, {0, 0}, {2, 1});
        ASSERT_EQ(s.kind, ColliderShape::Kind::Polygon);
        EXPECT_NEAR(s.corners[0].x, r.corner0.x, 1e-5);
        EXPECT_NEAR(s.corners[0].y, r.corner0.y, 1e-5);
        EXPECT_NEAR(s.corners[2].x, r.corner2.x, 1e-5);
        EXPECT_NEAR(s.corners[2].y, r.corner2.y, 1e-5);
        // Counter-clockwise: positive signed area.
        float area = 0;
        // The shoelace sum is twice the signed area: the identity row gives 4.
        for (int i = 0; i < 4; ++i) {
            Vec2 a = s.corners[i], b = s.corners[(i + 1) % 4];
            area += a.x * b.y - a.y * b.x;
        }
        EXPECT_GT(area, 0);
    }
}

TEST(ColliderShape, CircleTakesTheLargerScaleAndTheOffset) {
    // The radius is 0.5 * max(2, 0.5) = 1. The offset (1, 0) is scaled to (2, 0), turned to (0,
    // 2), then moved to (1, 2).
    ColliderShape s = ColliderShape::Circle(Affine::TRS({1, 0}, 90, {2, 0.5f}), {1, 0}, 0.5f);
    ASSERT_EQ(s.kind, ColliderShape::Kind::Circle);
    EXPECT_NEAR(s.radius, 1, 1e-5);
    EXPECT_NEAR(s.center.x, 1, 1e-5);
    EXPECT_NEAR(s.center.y, 2, 1e-5);
}

TEST(ColliderShape, TooSmallOrBrokenSizesGiveNoShape) {
    const Vec2 sizes[] = {{0, 1}, {1, 0}, {0.001f, 1}, {NAN, 1}};
    for (Vec2 s : sizes) EXPECT_EQ(ColliderShape::Box(Affine{}, {0, 0}, s).kind, ColliderShape::Kind::None);
    EXPECT_EQ(ColliderShape::Circle(Affine{}, {0, 0}, 0).kind, ColliderShape::Kind::None);
    EXPECT_EQ(ColliderShape::Circle(Affine::TRS({0, 0}, 0, {0, 0}), {0, 0}, 1).kind, ColliderShape::Kind::None);
    EXPECT_EQ(ColliderShape::Circle(Affine{}, {0, 0}, NAN).kind, ColliderShape::Kind::None);
    // A negative size is a mirrored box, not an error.
    EXPECT_EQ(ColliderShape::Box(Affine{}, {0, 0}, {-1, 1}).kind, ColliderShape::Kind::Polygon);
}

TEST(ColliderShape, NearComparesWithinTolerance) {
    ColliderShape a = ColliderShape::Box(Affine{}, {0, 0}, {1, 1});
    // The tolerance must lie between these two shifts, 0.00001 and 0.01.
    EXPECT_TRUE(a.Near(ColliderShape::Box(Affine{}, {0.00001f, 0}, {1, 1})));
    EXPECT_FALSE(a.Near(ColliderShape::Box(Affine{}, {0.01f, 0}, {1, 1})));
    EXPECT_FALSE(a.Near(ColliderShape::Circle(Affine{}, {0, 0}, 0.5f)));
}

} // namespace
