#pragma once
// Touches, keys and typed text for the current frame. The app calls
// BeginFrame() once per frame, then HandleEvent() for each SDL event; the
// script runner and tests inject the same things without SDL.
//
// A touch lives from its Began frame to its Ended (or Canceled) frame and is
// gone the frame after; a frame without motion reports it Stationary. An
// event that would hide a phase nobody has seen yet (a release in the frame
// of the press) waits for the next frame, so every touch shows Began and
// Ended at least once.
//
// The mouse is finger 0. Holding Ctrl while pressing adds finger 1 at the
// point mirrored across the screen's horizontal middle line (same x), which
// is enough for two-finger gestures at one edge. Escape and the Android back
// key are the back key. Positions are pixels, (0, 0) top-left, y down.
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// pixels, (0, 0) top-left, y down
    Vec2 position{};
    /// the same point in canvas units, (0, 0) at the centre, y up
    Vec2 canvasPosition{};
    /// pixels moved since the last frame
    Vec2 deltaPosition{};
    /// where it began, pixels
    Vec2 startPosition{};
};

/// Typed text for the focused input field, in arrival order.
struct TextEvent {
    enum class Kind { Typed, Backspace, Enter };
    Kind kind = Kind::Typed;
    /// UTF-8, for Typed
    std::string text;
};

class Input {
public:
    /// Ages last frame's state: ended touches leave, others turn stationary,
    /// keys and text of the frame are cleared, waiting events are applied.
    static void BeginFrame();
    /// Mouse, finger, key and text events of SDL; others are ignored.
    static void HandleEvent(const SDL_Event& event);
    /// Forgets everything (tests, scene resets).
    static void Reset();

    static int touchCount();
    /// Touch i of this frame in the order the fingers went down; an index out
    /// of range is logged and gives an ended touch far off screen.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    /// The back key went down this frame.
    static bool BackPressed();
    /// A key went down this frame, by SDL's key name, any case ("Space", "B", "Escape").
    static bool KeyDown(std::string_view name);
    /// A key is held.
    static bool Key(std::string_view name);
    static const std::vector<TextEvent>& TextEvents();

    /// The system's text input (the on-screen keyboard on a phone), asked
    /// for by a focused input field.
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputActive();

    /// Injection without SDL, for the script runner and tests. Phases Began,
    /// Moved, Ended and Canceled are events; Stationary is ignored.
    static void InjectTouch(int finger, TouchPhase phase, Vec2 pixelPos);
    static void InjectTouchCanvas(int finger, TouchPhase phase, Vec2 canvasPos);
    /// The same, seen from the next frame on: for input asked for during a
    /// frame's steps, after this frame's UI input has run. A press and a
    /// release queued together make a tap over two frames.
    static void QueueTouchCanvas(int finger, TouchPhase phase, Vec2 canvasPos);
    static void InjectBack();
    static void InjectText(std::string_view utf8);
    /// A key press; "Backspace" and "Return" also reach the focused field,
    /// "Escape" and "AC Back" are also the back key.
    static void InjectKey(std::string_view name);

    /// While something holds the input (a full-screen advert), the game's own
    /// readers get none of it: touchCount() is 0, GetTouch() finds nothing,
    /// BackPressed(), KeyDown() and Key() are false and no text is typed.
    /// Touches() still reach the UI event system, whose topmost canvas is
    /// then the holder's. Holds are kept by holder and outlive Reset().
    static void Hold(const void* holder);
    static void Release(const void* holder);
    static bool Held();
};

} // namespace eng
