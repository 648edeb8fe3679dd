#pragma once
// A one-line text entry. A click selects it: typed text, backspace and enter
// from the input module then go to it (and the system's text input, the
// on-screen keyboard on a phone, is started). Enter, a press elsewhere or the
// field going inactive ends the editing and runs onEndEdit with the text.
// The label (textComponent) shows the text, or '*' per character for a
// password; the placeholder shows only while the text is empty.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Text;

class InputField final : public Selectable {
public:
    enum class ContentType { Standard, Password };

    InputField();

    std::string text;
    /// most characters (UTF-8 code points) kept; 0 = no limit
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    /// the label showing the text; the first child Text that is not the placeholder when not set
    Handle<Text> textComponent;
    /// shown while the text is empty
    Handle<Graphic> placeholder;

    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onValueChanged;

    /// Replaces the text (cut to the limit) and refreshes the label.
    void SetText(std::string value);
    /// Adds typed text at the end: control characters are dropped, the rest is
    /// cut at the limit. Runs onValueChanged when something changed.
    void Append(std::string_view typed);
    /// Removes the last character.
    void Backspace();

    /// Takes the keyboard focus (ending another field's editing first).
    void ActivateInputField();
    /// Gives up the focus and runs onEndEdit; nothing when not focused.
    void DeactivateInputField();
    bool isFocused() const;
    /// The field that has the focus, or null.
    static InputField* Focused();

    /// What the label shows now.
    std::string DisplayText() const;
    void RefreshLabel();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static std::optional<ContentType> ContentTypeFromName(std::string_view name);
    /// Characters (code points) in a UTF-8 string.
    static size_t CharacterCount(std::string_view utf8);

private:
    void OnPointerClick() override { ActivateInputField(); }
    void ClampToLimit();
};

} // namespace eng
