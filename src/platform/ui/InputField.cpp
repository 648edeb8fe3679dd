/*
 * Edits UTF-8 text by whole code points and mirrors it into a label and a placeholder. SetText,
 * Append and Backspace change the text, then refresh the label, then run onValueChanged, so a
 * listener finds the label up to date. One focus handle is shared by all fields, and moving it
 * starts or stops the system's text input.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

Handle<InputField> s_focused;

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the first n code points.
size_t PrefixBytes(std::string_view s, size_t n) {
    size_t i = 0, count = 0;
    while (i < s.size()) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte of code point n + 1, so a cut never splits a character: for
            // a two-byte letter followed by "a", n = 1 gives 2.
            if (count == n) return i;
            ++count;
        }
        ++i;
    }
    return s.size();
}

} // namespace

InputField::InputField() {
    onEndEdit.SetName("InputField.onEndEdit");
    onValueChanged.SetName("InputField.onValueChanged");
}

size_t InputField::CharacterCount(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

void InputField::ClampToLimit() {
    if (characterLimit > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
}

void InputField::SetText(std::string value) {
    std::string before = text;
    text = std::move(value);
    ClampToLimit();
    RefreshLabel();
    // Compared after the cut, so a value that shrinks back to the old text raises no event.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Append(std::string_view typed) {
    std::string clean;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
    if (clean.empty()) return;
    if (characterLimit > 0) {
        size_t have = CharacterCount(text);
        // The subtraction is unsigned, so a text already at or over the limit must give 0 here.
        // With limit 5 and 3 characters held, room is 2 and typing "abcd" adds "ab".
        size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
        clean.resize(PrefixBytes(clean, room));
        if (clean.empty()) return;
    }
    text += clean;
    RefreshLabel();
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back from the last byte to the one that starts its code point, then erases from there.
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
    RefreshLabel();
    onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (isFocused()) return;
    // The other field ends first: its StopTextInput must come before the start below, or it would
    // switch off the input just started for this one.
    if (InputField* other = Focused()) other->DeactivateInputField();
    s_focused = Handle<InputField>(this);
    Input::StartTextInput();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus is given up before onEndEdit runs, so a handler sees the field as unfocused and a
    // nested call returns at once.
    s_focused.Reset();
    Input::StopTextInput();
    onEndEdit.Invoke(text);
}

bool InputField::isFocused() const { return s_focused.Get() == this; }

InputField* InputField::Focused() { return s_focused.Get(); }

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password) return std::string(CharacterCount(text), '*');
    return text;
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Get()) label->text = DisplayText();
    if (Graphic* ph = placeholder.Get()) {
        bool show = text.empty();
        if (ph->enabled() != show) ph->SetEnabled(show);
    }
}

void InputField::Awake() {
    Selectable::Awake();
    // A label that is already set is kept; the search covers direct children and takes the first
    // match.
    if (!textComponent)
        for (GameObject* child : gameObject()->Children()) {
            Text* t = child->GetComponent<Text>();
            if (t && static_cast<Graphic*>(t) != placeholder.Get()) {
                textComponent = Handle<Text>(t);
                break;
            }
        }
    ClampToLimit();
    RefreshLabel();
}

// The text may be set directly by game code; keep the label in step.
void InputField::Update() { RefreshLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

std::optional<InputField::ContentType> InputField::ContentTypeFromName(std::string_view name) {
    if (name == "Standard") return ContentType::Standard;
    if (name == "Password") return ContentType::Password;
    return std::nullopt;
}

} // namespace eng
