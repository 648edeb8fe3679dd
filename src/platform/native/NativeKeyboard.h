#pragma once
// The on-screen keyboard of the desktop stand-in: the system's text input
// (SDL text input) feeding one text, shown in a bar at the bottom of the
// screen (masked for secure entry). Enter ends it as done; the back key
// cancels it, which reports done with the text as typed. Opening another
// keyboard cancels the one before. Handles are shared: the keyboard outlives
// its bar.
#include "platform/input/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct KeyboardDef {
    /// the text it starts with
    std::string text;
    /// layout code of the phone keyboard; only kept
    int type = 0;
    bool autocorrection = true;
    bool multiline = false;
    /// masks every character in the bar
    bool secure = false;
    bool alert = false;
    /// shown while the text is empty
    std::string placeholder;
};

class NativeKeyboard {
public:
    enum class Status { Visible, Done, Canceled };

    /// Opens a keyboard over the current world (no bar without one).
    static std::shared_ptr<NativeKeyboard> Open(KeyboardDef def);
    /// The keyboard open now, if any.
    static std::shared_ptr<NativeKeyboard> Current();

    explicit NativeKeyboard(KeyboardDef def);

    const std::string& text() const { return m_text; }
    Status status() const { return m_status; }
    /// Done or cancelled: the text is final.
    bool done() const { return m_status != Status::Visible; }
    const KeyboardDef& Def() const { return m_def; }

    /// Applies a frame's typed text: characters, backspace, enter.
    void Feed(const std::vector<TextEvent>& events);
    void Cancel() { Finish(Status::Canceled); }
    /// What the bar shows: the text, or a dot per character when secure.
    std::string Shown() const;

private:
    void Finish(Status status);

    KeyboardDef m_def;
    std::string m_text;
    Status m_status = Status::Visible;
};

} // namespace eng
