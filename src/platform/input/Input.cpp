/*
 * Collects SDL events and injected input into one shared state that the game reads during a frame.
 * Touch events end up in Apply, which either changes the list of touches or puts the event in a
 * waiting queue, so that no press or release is overwritten before a frame has shown it.
 * BeginFrame has to run before the frame's events, because it clears the one-frame data and then
 * replays that queue. Holds are stored apart from this state and are checked by the readers, so
 * events are still recorded while the input is held.
 */
#include "platform/input/Input.h"

#include "platform/Log.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace eng {
namespace {

// A touch event put off to the next BeginFrame, with its position already in pixels.
struct Waiting {
    int finger;
    TouchPhase phase;
    Vec2 pos;
};

struct State {
    std::vector<Touch> touches;
    std::vector<Waiting> waiting;
    std::vector<std::string> keysDown;
    // Unlike keysDown, this survives BeginFrame; a name leaves it on the key's release or on
    // Reset.
    std::vector<std::string> keysHeld;
    std::vector<TextEvent> text;
    bool back = false;
    bool textInput = false;
    bool mouseDown = false;
    // Decided at the press and kept until the release, so letting go of Ctrl during a drag still
    // moves and ends finger 1.
    bool mouseMirror = false;
    // SDL's finger ids mapped to the small numbers used as fingerId, from finger down to finger
    // up.
    std::map<SDL_FingerID, int> fingers;
};

State& S() {
    static State s;
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

// The pointer leads into the touches vector, so it must not be used after a touch is added or
// removed.
Touch* Find(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool HasEnded(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

bool IsWaiting(int finger) {
    for (const auto& w : S().waiting)
        if (w.finger == finger) return true;
    return false;
}

// Moves a finger through its phases, at most one visible step per frame where a step would hide
// another. For a press, release and press within one frame, the first frame shows Began while the
// other two events wait. The next BeginFrame applies the release and shows Ended, and the second
// press waits again. The frame after that drops the old touch and shows the new Began.
void Apply(int finger, TouchPhase phase, Vec2 pos) {
    State& s = S();
    // Later events of a finger keep their order behind the ones already waiting.
    if (IsWaiting(finger)) {
        s.waiting.push_back({finger, phase, pos});
        return;
    }
    Touch* t = Find(finger);
    switch (phase) {
    case TouchPhase::Began:
        if (t) {
            // The ended touch is still in the list for this frame, and a second entry with the
            // same finger would make Find ambiguous.
            if (HasEnded(*t)) s.waiting.push_back({finger, phase, pos});
            else Apply(finger, TouchPhase::Moved, pos); // a repeated press of a held finger
            return;
        }
        s.touches.push_back({finger, TouchPhase::Began, pos, Screen::PixelToCanvas(pos), {}, pos});
        return;
    case TouchPhase::Moved:
        if (!t || HasEnded(*t)) return;
        // A touch that began this frame stays Began and gets no delta; only its position follows,
        // while startPosition keeps the point of the press.
        if (t->phase != TouchPhase::Began) {
            // Several moves in one frame add up: 3 pixels and then 4 give a delta of 7.
            t->deltaPosition = t->deltaPosition + (pos - t->position);
            t->phase = TouchPhase::Moved;
        }
        t->position = pos;
        t->canvasPosition = Screen::PixelToCanvas(pos);
        return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!t || HasEnded(*t)) return;
        if (t->phase == TouchPhase::Began) {
            // Ending it now would overwrite Began before a reader has seen it.
            s.waiting.push_back({finger, phase, pos});
            return;
        }
        t->deltaPosition = t->deltaPosition + (pos - t->position);
        t->position = pos;
        t->canvasPosition = Screen::PixelToCanvas(pos);
        t->phase = phase;
        return;
    case TouchPhase::Stationary:
        return;
    }
}

void KeyPressed(std::string_view name, bool repeat) {
    State& s = S();
    std::string k = Lower(name);
    // Backspace stands outside the repeat check so that holding the key goes on deleting; Enter
    // and back act once per press.
    if (k == "backspace") s.text.push_back({TextEvent::Kind::Backspace, {}});
    if (!repeat) {
        if (k == "return" || k == "enter" || k == "keypad enter") s.text.push_back({TextEvent::Kind::Enter, {}});
        if (k == "escape" || k == "ac back") s.back = true;
        if (!Contains(s.keysDown, k)) s.keysDown.push_back(k);
    }
}

Vec2 Mirror(Vec2 p) { return {p.x, static_cast<float>(Screen::Height()) - p.y}; }

// Gives the number already mapped to an SDL finger, or assigns the lowest free one when create is
// set. Without create an unknown finger gives -1, so motion or release without a known press is
// dropped.
int FingerFor(SDL_FingerID id, bool create) {
    State& s = S();
    if (auto it = s.fingers.find(id); it != s.fingers.end()) return it->second;
    if (!create) return -1;
    int n = 0;
    for (;;) {
        // The map alone is not enough: a lifted finger leaves it at once while its touch is still
        // listed, and the mouse's fingers are never in it. With touch 0 still listed, a new finger
        // becomes 1.
        bool used = Find(n) != nullptr;
        for (auto& [_, v] : s.fingers) used = used || v == n;
        if (!used) break;
        ++n;
    }
    s.fingers[id] = n;
    return n;
}

} // namespace

void Input::BeginFrame() {
    State& s = S();
    // Ended touches must go before the loop below, which would turn them into stationary ones.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return HasEnded(t); }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.keysDown.clear();
    s.text.clear();
    s.back = false;
    std::vector<Waiting> waiting;
    // The queue is emptied before the replay because Apply checks it: with the old entries still
    // inside, each event would find its finger waiting and queue itself again. Events that must
    // wait once more go into the fresh queue in order.
    waiting.swap(s.waiting);
    for (const auto& w : waiting) Apply(w.finger, w.phase, w.pos);
}

void Input::Reset() {
    S() = State{};
    // The new state already has textInput off; this call also tells SDL to stop.
    StopTextInput();
}

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // SDL also makes mouse events out of touches; these are skipped because the finger events
        // below already report them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        s.mouseDown = true;
        s.mouseMirror = (SDL_GetModState() & KMOD_CTRL) != 0;
        Apply(0, TouchPhase::Began, p);
        if (s.mouseMirror) Apply(1, TouchPhase::Began, Mirror(p));
        return;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) return;
        Vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        Apply(0, TouchPhase::Moved, p);
        if (s.mouseMirror) Apply(1, TouchPhase::Moved, Mirror(p));
        return;
    }
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) return;
        Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        Apply(0, TouchPhase::Ended, p);
        if (s.mouseMirror) Apply(1, TouchPhase::Ended, Mirror(p));
        s.mouseDown = s.mouseMirror = false;
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so 0.5 on a width of 1080 becomes
        // pixel 540.
        Vec2 p{e.tfinger.x * static_cast<float>(Screen::Width()), e.tfinger.y * static_cast<float>(Screen::Height())};
        int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) return;
        if (e.type == SDL_FINGERDOWN) Apply(finger, TouchPhase::Began, p);
        else if (e.type == SDL_FINGERMOTION) Apply(finger, TouchPhase::Moved, p);
        else {
            Apply(finger, TouchPhase::Ended, p);
            // Erased only after the release is applied; SDL may use the same id for a later press.
            s.fingers.erase(e.tfinger.fingerId);
        }
        return;
    }
    case SDL_KEYDOWN: {
        std::string k = Lower(SDL_GetKeyName(e.key.keysym.sym));
        if (!Contains(s.keysHeld, k)) s.keysHeld.push_back(k);
        KeyPressed(k, e.key.repeat != 0);
        return;
    }
    case SDL_KEYUP: {
        std::string k = Lower(SDL_GetKeyName(e.key.keysym.sym));
        s.keysHeld.erase(std::remove(s.keysHeld.begin(), s.keysHeld.end(), k), s.keysHeld.end());
        return;
    }
    case SDL_TEXTINPUT:
        if (s.textInput) s.text.push_back({TextEvent::Kind::Typed, e.text.text});
        return;
    default:
        return;
    }
}

int Input::touchCount() { return Held() ? 0 : static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    static const std::vector<Touch> kNone;
    // While held, the empty list makes every index out of range, so a call is logged and gets the
    // far-off touch.
    const auto& t = Held() ? kNone : S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch(" + std::to_string(index) + "): only " + std::to_string(t.size()) + " touches");
        return Touch{-1, TouchPhase::Ended, {-1e6f, -1e6f}, {-1e6f, -1e6f}, {}, {-1e6f, -1e6f}};
    }
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::BackPressed() { return !Held() && S().back; }
bool Input::KeyDown(std::string_view name) { return !Held() && Contains(S().keysDown, Lower(name)); }
bool Input::Key(std::string_view name) { return !Held() && Contains(S().keysHeld, Lower(name)); }
const std::vector<TextEvent>& Input::TextEvents() {
    static const std::vector<TextEvent> kNone;
    return Held() ? kNone : S().text;
}

void Input::StartTextInput() {
    S().textInput = true;
    // The flag is set even without SDL video, so tests without a window can still see that text
    // input is active.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    S().textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::IsTextInputActive() { return S().textInput; }

void Input::InjectTouch(int finger, TouchPhase phase, Vec2 pixelPos) { Apply(finger, phase, pixelPos); }

void Input::InjectTouchCanvas(int finger, TouchPhase phase, Vec2 canvasPos) {
    Apply(finger, phase, Screen::CanvasToPixel(canvasPos));
}

void Input::QueueTouchCanvas(int finger, TouchPhase phase, Vec2 canvasPos) {
    if (phase == TouchPhase::Stationary) return;
    // Goes straight to the queue, past Apply. Further events of this finger in the same frame then
    // find it waiting and line up behind it.
    S().waiting.push_back({finger, phase, Screen::CanvasToPixel(canvasPos)});
}

void Input::InjectBack() { S().back = true; }

void Input::InjectText(std::string_view utf8) {
    if (!utf8.empty()) S().text.push_back({TextEvent::Kind::Typed, std::string(utf8)});
}

// Counts as a press of this frame only: the key is not added to keysHeld, so Key() does not report
// it.
void Input::InjectKey(std::string_view name) { KeyPressed(name, false); }

namespace {
// Kept outside State so that Reset, which replaces the whole State, leaves the holds in place.
std::vector<const void*>& Holders() {
    static std::vector<const void*> holders;
    return holders;
}
} // namespace

void Input::Hold(const void* holder) {
    // A holder is listed once however often it asks, so a single Release ends its hold; null is
    // ignored.
    if (holder && std::find(Holders().begin(), Holders().end(), holder) == Holders().end()) Holders().push_back(holder);
}

void Input::Release(const void* holder) { std::erase(Holders(), holder); }

bool Input::Held() { return !Holders().empty(); }

} // namespace eng
