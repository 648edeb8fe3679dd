/*
 * Feeds touches, mouse, keys and text into the static Input class, either through the Inject calls
 * or as SDL events given to HandleEvent, and checks what a reader sees in that frame. BeginFrame
 * separates the frames: it settles touch phases, removes touches that ended, clears one-frame
 * presses and text, and brings out events held back from the frame before. Each step therefore
 * runs in the order BeginFrame, events, reads. All this state is global, so the fixture resets it
 * on both sides of a test.
 */
#include "platform/input/Input.h"

#include "platform/Log.h"
#include "platform/ui/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace eng;

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override {
        // Set before any event, because finger and canvas positions are converted with the screen
        // size.
        Screen::Set(568, 1136);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Screen::Set(540, 1170);
    }
    // Writes the touches in list order as finger id, phase letter and a space: "1S 0B " means that
    // finger 1 rests and finger 0 has just gone down, behind it in the list.
    static std::string Phases() {
        std::string s;
        for (const Touch& t : Input::Touches()) {
            // Indexed by the value of the phase, so the letters must stay in the order of the
            // TouchPhase enum.
            static const char* kNames[] = {"B", "M", "S", "E", "C"};
            s += std::to_string(t.fingerId) + kNames[static_cast<int>(t.phase)] + " ";
        }
        return s;
    }
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e;
    // Zeroed because only a few fields are filled in below and HandleEvent would otherwise read
    // garbage from the rest. The same holds for the other SDL events built here.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Builds key-down events only, so a key sent with it stays held until a reset.
SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

} // namespace

TEST_F(InputFixture, TouchPhasesOverFrames) {
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Began, {100, 200});
    EXPECT_EQ(Phases(), "0B ");
    EXPECT_EQ(Input::touchCount(), 1);

    // A frame without events turns the press into a resting touch.
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0S ");

    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Moved, {110, 180});
    EXPECT_EQ(Phases(), "0M ");
    // Measured from the previous position: 110 - 100 = 10 and 180 - 200 = -20. The next frame
    // without a move sets it back to zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -20));

    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0S ");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Ended, {120, 180});
    EXPECT_EQ(Phases(), "0E ");
    EXPECT_EQ(Input::touchCount(), 1); // an ended touch is still counted in its frame
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vec2(100, 200));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, ReleaseInThePressFrameWaitsForTheNextFrame) {
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    // Were this release applied at once, a quick tap would never be seen as a press. It is held
    // back, with its own position, until the next BeginFrame.
    Input::InjectTouch(0, TouchPhase::Ended, {12, 10});
    EXPECT_EQ(Phases(), "0B ");
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0E ");
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(12, 10));
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "");
}

TEST_F(InputFixture, PressAfterReleaseInOneFrameKeepsBothFrames) {
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Ended, {10, 10});
    // The same finger is still being reported as ended, so the new press waits a frame and neither
    // event hides the other.
    Input::InjectTouch(0, TouchPhase::Began, {50, 50});
    EXPECT_EQ(Phases(), "0E ");
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0B ");
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputFixture, TwoFingersAndStrayEvents) {
    Input::BeginFrame();
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Input::InjectTouch(1, TouchPhase::Began, {500, 900});
    Input::InjectTouch(7, TouchPhase::Moved, {1, 1});  // never went down
    Input::InjectTouch(8, TouchPhase::Ended, {1, 1});
    EXPECT_EQ(Phases(), "0B 1B ");
    Input::BeginFrame();
    // A cancelled touch is reported for one frame and then dropped, just like an ended one.
    Input::InjectTouch(1, TouchPhase::Canceled, {500, 900});
    EXPECT_EQ(Phases(), "0S 1C ");
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0S ");
}

TEST_F(InputFixture, CanvasPositionsFollowTheScreen) {
    Input::BeginFrame();
    // The canvas origin is the middle of the screen, with y pointing up and two canvas units to a
    // pixel here. The second touch thus lands in the top left corner: x = 284 - 568 / 2 = 0 and y
    // = 568 - 1136 / 2 = 0.
    Input::InjectTouch(0, TouchPhase::Began, {284, 568});
    Input::InjectTouchCanvas(1, TouchPhase::Began, {-568, 1136});
    EXPECT_EQ(Input::GetTouch(0).canvasPosition, Vec2(0, 0));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(0, 0));
}

TEST_F(InputFixture, OutOfRangeTouchIsLoggedAndHarmless) {
    LogCapture capture;
    // A bad index gives a touch that already counts as ended, so a caller that forgets to check
    // does not take it for a live finger.
    Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(capture.Contains("GetTouch(3)"));
}

TEST_F(InputFixture, KeysAndBackLastOneFrame) {
    Input::BeginFrame();
    Input::InjectKey("Space");
    Input::HandleEvent(Key(SDLK_b));
    // Key names match whatever their case, both for injected names and for those made from SDL key
    // codes.
    EXPECT_TRUE(Input::KeyDown("space"));
    EXPECT_TRUE(Input::KeyDown("B"));
    EXPECT_TRUE(Input::Key("b"));
    EXPECT_FALSE(Input::BackPressed());
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyDown("space"));
    EXPECT_TRUE(Input::Key("b")); // still held: no key-up yet

    // Four routes into the same back flag. Each round opens a new frame before sending, so a press
    // left over from the round before cannot pass for this one.
    const struct { const char* what; std::function<void()> send; } backs[] = {
        {"escape key", [] { Input::HandleEvent(Key(SDLK_ESCAPE)); }},
        {"android back key", [] { Input::HandleEvent(Key(SDLK_AC_BACK)); }},
        {"injected", [] { Input::InjectBack(); }},
        {"injected key", [] { Input::InjectKey("Escape"); }},
    };
    for (const auto& b : backs) {
        Input::BeginFrame();
        b.send();
        EXPECT_TRUE(Input::BackPressed()) << b.what;
        Input::BeginFrame();
        EXPECT_FALSE(Input::BackPressed()) << b.what;
    }
    Input::BeginFrame();
    Input::HandleEvent(Key(SDLK_ESCAPE, true)); // auto-repeat is no new press
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(InputFixture, TextEventsKeepTheirOrder) {
    Input::BeginFrame();
    Input::InjectText("ab");
    Input::InjectKey("Backspace");
    // Unlike the back key, Backspace does count its repeats, so holding it goes on deleting.
    Input::HandleEvent(Key(SDLK_BACKSPACE, true)); // held backspace repeats
    Input::InjectKey("Return");
    // A reference to the current frame's events, so it is read only before the next BeginFrame.
    const auto& ev = Input::TextEvents();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, TextEvent::Kind::Typed);
    EXPECT_EQ(ev[0].text, "ab");
    EXPECT_EQ(ev[1].kind, TextEvent::Kind::Backspace);
    EXPECT_EQ(ev[2].kind, TextEvent::Kind::Backspace);
    EXPECT_EQ(ev[3].kind, TextEvent::Kind::Enter);

    // SDL's typed text counts only while a field asked for text input.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "x");
    // Clears the four events above; otherwise the empty check would say nothing about the SDL
    // event.
    Input::BeginFrame();
    Input::HandleEvent(e);
    EXPECT_TRUE(Input::TextEvents().empty());
    // From here the very same event is accepted. InjectText does not pass this gate, which is why
    // "ab" was taken earlier without a field asking for input.
    Input::StartTextInput();
    Input::HandleEvent(e);
    ASSERT_EQ(Input::TextEvents().size(), 1u);
    EXPECT_EQ(Input::TextEvents()[0].text, "x");
    Input::StopTextInput();
    EXPECT_FALSE(Input::IsTextInputActive());
}

TEST_F(InputFixture, MouseIsFingerZero) {
    Input::BeginFrame();
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5)); // no button: no touch
    EXPECT_EQ(Input::touchCount(), 0);
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300));
    EXPECT_EQ(Phases(), "0B ");
    Input::BeginFrame();
    // With the button down, motion moves the touch that the press created.
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 120, 300));
    EXPECT_EQ(Phases(), "0M ");
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 300));
    Input::BeginFrame();
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 310));
    EXPECT_EQ(Phases(), "0E ");
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, FingersGetSmallIds) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so (0.9, 0.1) on a 568 x 1136
        // screen is (511.2, 113.6) in pixels.
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    Input::BeginFrame();
    // SDL's ids can be any number; each new finger gets the lowest free small id instead, and
    // keeps it until it lifts.
    Input::HandleEvent(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    Input::HandleEvent(finger(SDL_FINGERDOWN, 42, 0.9f, 0.1f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(0.9f * 568, 0.1f * 1136));
    Input::BeginFrame();
    Input::HandleEvent(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    // The id becomes free only here, once the ended touch has had its frame. The new finger joins
    // the end of the list, behind finger 1, although its id is lower.
    Input::BeginFrame();
    Input::HandleEvent(finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f)); // takes the freed id 0
    EXPECT_EQ(Phases(), "1S 0B ");
}

TEST_F(InputFixture, CtrlClickAddsAMirroredSecondFinger) {
    // The modifier state belongs to SDL and is global, so it is cleared right after the press. The
    // later motion still moves both fingers, which shows that Ctrl matters only when the button
    // goes down.
    SDL_SetModState(KMOD_LCTRL);
    Input::BeginFrame();
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 100));
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Mirrored across the middle of the height: 1136 - 100 = 1036.
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(500, 1036)); // same x: both stay at the right edge
    Input::BeginFrame();
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 510, 100));
    EXPECT_EQ(Phases(), "0M 1M ");
    Input::BeginFrame();
    // A single button release ends both fingers, so the mirrored one cannot stay down.
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 510, 100));
    EXPECT_EQ(Phases(), "0E 1E ");
}
