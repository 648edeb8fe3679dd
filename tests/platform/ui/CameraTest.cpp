/*
 * Pins how a camera maps world units to a 568 by 1136 pixel screen whose y grows downwards, and
 * which camera a world reports as its main one. The tests build their objects in the fixture's
 * world and ask Camera directly.
 */
#include "platform/ui/Camera.h"

#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

using CameraFixture = UiScene;

TEST_F(CameraFixture, MapsWorldUnitsToPixelsAroundItsPosition) {
    GameObject* o = w.CreateObject("Cam");
    auto* cam = o->AddComponent<Camera>();
    o->transform.localPosition = {0, 5};
    EXPECT_FLOAT_EQ(cam->PixelsPerWorldUnit(), 50); // 1136 pixels show 22.72 units
    EXPECT_EQ(cam->WorldToScreen({0, 5}), Vec2(284, 568));
    // One unit right and one up is 50 pixels each way: x 284 + 50 = 334, y 568 - 50 = 518.
    EXPECT_EQ(cam->WorldToScreen({1, 6}), Vec2(334, 518));
    EXPECT_EQ(cam->WorldToScreen({0, 5 - 11.36f}).y, 1136);
    Vec2 w2 = cam->ScreenToWorld(cam->WorldToScreen({-3.5f, 2.25f}));
    EXPECT_NEAR(w2.x, -3.5f, 1e-4);
    EXPECT_NEAR(w2.y, 2.25f, 1e-4);
}

TEST_F(CameraFixture, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::Main(w), nullptr);
    GameObject* off = w.CreateObject("Off");
    off->AddComponent<Camera>();
    off->SetActive(false);
    GameObject* first = w.CreateObject("First");
    auto* a = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(w), a);
    GameObject* main = w.CreateObject("Main");
    main->tag = "MainCamera";
    auto* b = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(w), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(w), a);
}
