// A holder (a full-screen advert) takes the input from the game's readers
// while the UI event system, which routes presses to the topmost canvas,
// still sees the touches.
#include "platform/input/Input.h"

#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct InputHold : ::testing::Test {
    void SetUp() override {
        Screen::Set(540, 1170);
        Input::Reset();
    }
    void TearDown() override {
        Input::Release(&first);
        Input::Release(&second);
        Input::Reset();
    }
    /// One frame with a touch going down, the back key, a key and typed text.
    static void Everything() {
        Input::BeginFrame();
        Input::InjectTouch(0, TouchPhase::Began, {100, 100});
        Input::InjectBack();
        Input::InjectKey("B");
        Input::InjectText("x");
    }
    static bool GameSeesAnything() {
        return Input::touchCount() > 0 || Input::BackPressed() || Input::KeyDown("B") || Input::Key("B") ||
               !Input::TextEvents().empty();
    }
    int first = 0, second = 0;
};

TEST_F(InputHold, HeldTheGameSeesNothingAndTheEventSystemStillGetsTouches) {
    Everything();
    EXPECT_TRUE(GameSeesAnything());

    Input::Hold(&first);
    Input::Hold(&first); // once per holder
    Input::Hold(&second);
    Everything();
    EXPECT_FALSE(GameSeesAnything());
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "no touch to be had";
    ASSERT_EQ(Input::Touches().size(), 1u);

    Input::Release(&first);
    Input::Reset(); // a holder outlives a reset
    Everything();
    EXPECT_FALSE(GameSeesAnything()) << "the second holder still holds";

    Input::Release(&second);
    EXPECT_TRUE(GameSeesAnything());
    EXPECT_FALSE(Input::Held());
}

} // namespace
