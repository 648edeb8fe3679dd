/*
 * Works an InputField through its own methods, without touches: text goes in by Append, SetText
 * and Backspace, and the tests read back the text, the label, the hint and the recorded events.
 * Lengths count characters, not bytes. Focus is asked for through the static InputField::Focused,
 * which names the field being edited or null.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {
struct FieldFixture : UiScene {
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    void SetUp() override {
        UiScene::SetUp();
        // Hint comes before Label and both hold a Text, so the field has to pass over its
        // placeholder when it settles on the label to write.
        Load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Field", "rect": {"size": [400, 100]},
             "components": [{"type": "Image"}, {"type": "InputField", "placeholder": "./Hint"}],
             "children": [
                {"name": "Hint", "rect": {"stretch": true}, "components": [{"type": "Text", "text": "Enter Player Name"}]},
                {"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text"}]}]}]}]})");
        field = Obj("/C/Field")->GetComponent<InputField>();
        label = Obj("/C/Field/Label")->GetComponent<Text>();
        hint = Obj("/C/Field/Hint")->GetComponent<Text>();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    }
};
} // namespace

TEST_F(FieldFixture, TypingKeepsToTheCharacterLimit) {
    field->characterLimit = 4;
    field->Append("ab");
    field->Append("cdef"); // only two fit
    EXPECT_EQ(field->text, "abcd");
    field->Append("x"); // full: nothing changes
    // Three calls to Append but two entries: the one on the full field fires no event.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abcd"}));
    field->Backspace();
    field->Append("\xC3\xA9\xC3\xA9"); // two-byte characters count as one each
    // Backspace left "abc", so one of the two characters fits: 4 characters in 5 bytes.
    EXPECT_EQ(field->text, "abc\xC3\xA9");
    EXPECT_EQ(InputField::CharacterCount(field->text), 4u);
    field->SetText("longer than four");
    EXPECT_EQ(field->text, "long");
}

TEST_F(FieldFixture, BackspaceRemovesWholeCharacters) {
    field->Append("a\xE2\x82\xAC"); // "a€"
    field->Backspace();
    EXPECT_EQ(field->text, "a");
    field->Backspace();
    field->Backspace(); // empty: nothing
    EXPECT_EQ(field->text, "");
    // One Append and two removals; Backspace on the empty field fires nothing.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(FieldFixture, ControlCharactersAreDropped) {
    field->Append("a\nb\tc\x7F");
    EXPECT_EQ(field->text, "abc");
}

TEST_F(FieldFixture, LabelPasswordMaskAndPlaceholder) {
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(label->text, "");
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the c
    // of "cret" would join the A9.
    field->Append("s\xC3\xA9" "cret");
    EXPECT_EQ(label->text, "s\xC3\xA9" "cret");
    EXPECT_FALSE(hint->enabled());
    field->contentType = InputField::ContentType::Password;
    field->RefreshLabel();
    EXPECT_EQ(label->text, "******");
    field->text.clear(); // set directly by game code: the label catches up in the frame step
    Frame();
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(FieldFixture, FocusEndsWithOnEndEditOnceAndOnDeactivation) {
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    field->ActivateInputField();
    EXPECT_EQ(InputField::Focused(), field);
    field->Append("Bob");
    field->DeactivateInputField();
    field->DeactivateInputField();
    // The second call finds the editing already over, so "Bob" is reported once.
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));

    field->ActivateInputField();
    field->gameObject()->SetActive(false); // going away ends the editing too
    EXPECT_EQ(InputField::Focused(), nullptr);
    // No text changed in this second round, yet its end is reported.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_FALSE(Input::IsTextInputActive());

    field->gameObject()->SetActive(true);
    field->interactable = false;
    field->ActivateInputField();
    EXPECT_EQ(InputField::Focused(), nullptr);
}
