/*
 * Keeps the text of one keyboard at a time and switches the system's text input on and off with
 * it. The file holds only a weak reference to the current keyboard, so its lifetime belongs to the
 * handles given out by Open. Both endings, Enter and cancel, pass through Finish.
 */
#include "platform/native/NativeKeyboard.h"

#include "platform/native/NativeKeyboardView.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
std::weak_ptr<NativeKeyboard> s_current;

// Removes one UTF-8 character: trailing bytes of the form 10xxxxxx go until the lead byte has gone
// too. For "é" (C3 A9) that takes two steps.
void PopLastCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
} // namespace

NativeKeyboard::NativeKeyboard(KeyboardDef def) : m_def(std::move(def)), m_text(m_def.text) {}

std::shared_ptr<NativeKeyboard> NativeKeyboard::Open(KeyboardDef def) {
    // Must come before StartTextInput, because cancelling the old keyboard stops the text input.
    if (auto before = s_current.lock()) before->Cancel();
    auto kb = std::make_shared<NativeKeyboard>(std::move(def));
    s_current = kb;
    Input::StartTextInput();
    if (World* w = World::Current()) NativeKeyboardView::Show(*w, kb);
    return kb;
}

std::shared_ptr<NativeKeyboard> NativeKeyboard::Current() {
    auto kb = s_current.lock();
    return kb && !kb->done() ? kb : nullptr;
}

void NativeKeyboard::Feed(const std::vector<TextEvent>& events) {
    for (const TextEvent& e : events) {
        // Events after an Enter in the same frame are dropped, so the final text no longer
        // changes.
        if (done()) return;
        switch (e.kind) {
        case TextEvent::Kind::Typed:
            for (char c : e.text)
                if (static_cast<unsigned char>(c) >= 0x20 || (c == '\n' && m_def.multiline)) m_text += c;
            break;
        case TextEvent::Kind::Backspace: PopLastCodePoint(m_text); break;
        case TextEvent::Kind::Enter: Finish(Status::Done); break;
        }
    }
}

std::string NativeKeyboard::Shown() const {
    if (!m_def.secure) return m_text;
    std::string dots;
    for (unsigned char c : m_text)
        if ((c & 0xC0) != 0x80) dots += '*';
    return dots;
}

void NativeKeyboard::Finish(Status status) {
    // The first ending wins; a later cancel cannot turn Done into Canceled.
    if (done()) return;
    m_status = status;
    if (s_current.lock().get() == this) Input::StopTextInput();
}

} // namespace eng
