// The advert view's layout by orientation, and what it needs of its scene.
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"

#include "platform/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"

#include <memory>

#include <gtest/gtest.h>

// In portrait the 640 x 1136 picture is scaled by the canvas height alone, so both widths give
// 1280 x 2272, even where that is wider than the canvas. In landscape the width decides: 4039 x
// 640 / 1136 is about 2275.5.
TEST(CrossSellView, ThePictureBoxFollowsTheOrientation) {
    struct Row {
        const char* name;
        bool portrait;
        eng::Vec2 canvas;
        eng::Vec2 expected;
    };
    const Row rows[] = {
        // Portrait matches the height: 2272 / 1136 = 2.
        {"portrait 9:19.5", true, {1048.6f, 2272}, {1280, 2272}},
        {"portrait 9:16", true, {1278, 2272}, {1280, 2272}},
        // Landscape matches the width.
        {"landscape 16:9", false, {4039, 2272}, {4039, 4039 * 640.f / 1136.f}},
    };
    for (const Row& r : rows) {
        eng::Vec2 size = TzCrossSellPrefabScript::AdImageSize(r.portrait, r.canvas);
        // Half a unit of tolerance covers the rounding of the sizes in the table.
        EXPECT_NEAR(size.x, r.expected.x, 0.5f) << r.name;
        EXPECT_NEAR(size.y, r.expected.y, 0.5f) << r.name;
    }
    EXPECT_EQ(TzCrossSellPrefabScript::ReferenceResolution(false).x, 1136);
    // 0 scales the canvas by width and 1 by height, in step with the sizes above.
    EXPECT_EQ(TzCrossSellPrefabScript::MatchWidthOrHeight(false), 0.f);
    EXPECT_EQ(TzCrossSellPrefabScript::MatchWidthOrHeight(true), 1.f);
}

// The buttons need the scene's UI event system: a view made in a scene
// without one tells the developer.
TEST(CrossSellView, ASceneWithoutAnEventSystemIsAnError) {
    enum class Events { None, ThisScene, AnotherScene };
    struct Row {
        const char* name;
        Events events;
        bool error;
    };
    const Row rows[] = {
        {"no event system", Events::None, true},
        {"the scene's own", Events::ThisScene, false},
        {"only another scene's", Events::AnotherScene, true},
    };
    for (const Row& r : rows) {
        // The event system belongs to one world. Installing one for the other world must not
        // silence the error, so a check for just any installed system would fail the third row.
        eng::World world, other;
        std::unique_ptr<eng::EventSystem> events;
        if (r.events != Events::None) {
            events = std::make_unique<eng::EventSystem>(r.events == Events::ThisScene ? world : other);
            events->Install();
        }
        // The capture starts before the component is added, because adding it is what triggers the
        // message.
        eng::LogCapture log;
        world.CreateObject("Ad")->AddComponent<TzCrossSellPrefabScript>();
        EXPECT_EQ(log.Contains("error: [TzCrossSell] the scene has no UI event system"), r.error) << r.name;
    }
}
