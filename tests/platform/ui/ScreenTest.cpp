#include "platform/ui/Screen.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct ScreenFixture : ::testing::Test {
    void TearDown() override { Screen::Set(540, 1170); }
};
} // namespace

TEST_F(ScreenFixture, CanvasWidthFollowsTheAspect) {
    struct Row {
        int w, h;
        float refWidth, ppu;
    };
    const Row rows[] = {{1080, 1920, 1278, 1920.f / 2272}, {1080, 2340, 1048.6154f, 2340.f / 2272},
                        {568, 1136, 1136, 0.5f}};
    for (const auto& r : rows) {
        Screen::Set(r.w, r.h);
        EXPECT_NEAR(Screen::ReferenceWidth(), r.refWidth, 1e-2) << r.w << "x" << r.h;
        EXPECT_FLOAT_EQ(Screen::ReferenceHeight(), 2272);
        EXPECT_NEAR(Screen::PixelsPerUnit(), r.ppu, 1e-6) << r.w << "x" << r.h;
    }
}

TEST_F(ScreenFixture, PixelsAndCanvasUnitsConvertBothWays) {
    Screen::Set(568, 1136);
    EXPECT_EQ(Screen::PixelToCanvas({284, 568}), Vec2(0, 0));
    EXPECT_EQ(Screen::PixelToCanvas({0, 0}), Vec2(-568, 1136));
    EXPECT_EQ(Screen::PixelToCanvas({568, 1136}), Vec2(568, -1136));
    EXPECT_EQ(Screen::CanvasToPixel({100, -200}), Vec2(334, 668));
    Vec2 p{123.5f, 777.25f};
    Vec2 back = Screen::CanvasToPixel(Screen::PixelToCanvas(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

TEST_F(ScreenFixture, RefusesAnEmptyScreen) {
    Screen::Set(568, 1136);
    LogCapture capture;
    Screen::Set(0, 1136);
    Screen::Set(568, -5);
    EXPECT_EQ(Screen::Width(), 568);
    EXPECT_EQ(Screen::Height(), 1136);
    EXPECT_EQ(capture.Lines().size(), 2u);
}
