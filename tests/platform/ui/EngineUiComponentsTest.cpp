#include "platform/ui/EngineUiComponents.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

using BindFixture = UiScene;

TEST_F(BindFixture, FieldsReadUnderTheirMemberNames) {
    Load(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#112233FF"}]},
      {"name": "Ball", "components": [{"type": "SpriteRenderer", "sprite": "ball", "color": "#FF000080", "size": [0.5, 0.75],
                                       "flipX": true, "flipY": true, "sortingOrder": 4, "enabled": false}]},
      {"name": "C", "components": [{"type": "Canvas", "space": "camera", "sortOrder": 2},
                                   {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}],
       "children": [
        {"name": "Ring", "rect": {"size": [10, 10]}, "components": [
            {"type": "Image", "sprite": "btn_round", "color": "#FFFFFFFF", "fillMethod": "Radial360", "fillAmount": 0.5,
             "raycastTarget": false, "preserveAspect": true},
            {"type": "Shadow", "effectColor": "#00000040", "effectDistance": [6, -6]},
            {"type": "Button", "interactable": false, "transition": "None", "pressedColor": "#808080FF"},
            {"type": "EventTrigger"}]},
        {"name": "Label", "components": [
            {"type": "Text", "text": "<size=80>Hi</size>", "fontSize": 72, "alignment": "LowerRight", "richText": false,
             "bold": true, "wrap": false, "lineSpacing": 1.2, "shadow": true, "shadowColor": "#00000080", "shadowOffset": [3, -3]}]},
        {"name": "Field", "components": [
            {"type": "InputField", "text": "abcdef", "characterLimit": 3, "contentType": "Password", "textComponent": "/C/Label"}]},
        {"name": "List", "components": [{"type": "ScrollView", "content": "./Inner", "vertical": false}],
         "children": [{"name": "Inner", "rect": {"size": [10, 10]}}]}]}]})");
    auto* cam = Obj("/Cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
    EXPECT_EQ(cam->backgroundColor, Color::Bytes(0x11, 0x22, 0x33));
    auto* ball = Obj("/Ball")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(ball->sprite, "ball");
    EXPECT_EQ(ball->size, Vec2(0.5f, 0.75f));
    EXPECT_TRUE(ball->flipX && ball->flipY);
    EXPECT_EQ(ball->sortingOrder, 4);
    EXPECT_FALSE(ball->enabled());
    auto* canvas = Obj("/C")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->space, CanvasSpace::Camera);
    EXPECT_EQ(canvas->sortOrder, 2);
    auto* group = Obj("/C")->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    auto* ring = Obj("/C/Ring")->GetComponent<Image>();
    EXPECT_EQ(ring->sprite, "btn_round");
    EXPECT_EQ(ring->fillMethod, Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.5f);
    EXPECT_FALSE(ring->raycastTarget);
    EXPECT_TRUE(ring->preserveAspect);
    auto* shadow = Obj("/C/Ring")->GetComponent<Shadow>();
    EXPECT_EQ(shadow->effectDistance, Vec2(6, -6));
    auto* button = Obj("/C/Ring")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->transition, Selectable::Transition::None);
    EXPECT_EQ(button->targetGraphic.Get(), ring);
    EXPECT_NE(Obj("/C/Ring")->GetComponent<EventTrigger>(), nullptr);
    auto* label = Obj("/C/Label")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(label->fontSize, 72);
    EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(label->richText);
    EXPECT_TRUE(label->bold);
    EXPECT_FALSE(label->wrap);
    EXPECT_FLOAT_EQ(label->lineSpacing, 1.2f);
    EXPECT_TRUE(label->shadow);
    EXPECT_EQ(label->shadowOffset, Vec2(3, -3));
    auto* field = Obj("/C/Field")->GetComponent<InputField>();
    EXPECT_EQ(field->text, "abc");
    EXPECT_EQ(field->contentType, InputField::ContentType::Password);
    EXPECT_EQ(field->textComponent.Get(), label);
    EXPECT_EQ(label->text, "***");
    auto* list = Obj("/C/List")->GetComponent<ScrollRect>();
    EXPECT_EQ(list->TypeName(), "ScrollView");
    EXPECT_FALSE(list->vertical);
    EXPECT_EQ(list->content.Get(), Obj("/C/List/Inner")->GetComponent<RectTransform>());
}

TEST_F(BindFixture, BadValuesAreLoadErrorsNamingTheField) {
    LogCapture quiet;
    struct Row {
        const char* component;
        const char* fragment;
    };
    const Row rows[] = {
        {R"({"type": "Image", "fillMethod": "Spiral"})", "\"fillMethod\": unknown value \"Spiral\""},
        {R"({"type": "Image", "fillMethod": 3})", "fillMethod"},
        {R"({"type": "Canvas", "space": "world"})", "\"space\": unknown value \"world\""},
        {R"({"type": "Text", "alignment": "Centre"})", "\"alignment\": unknown value \"Centre\""},
        {R"({"type": "InputField", "contentType": ""})", "\"contentType\": unknown value \"\""},
        {R"({"type": "Button", "transition": "Sprite"})", "\"transition\": unknown value \"Sprite\""},
        {R"({"type": "Image", "color": "red"})", "color"},
        {R"({"type": "ScrollRect", "content": "./Missing"})", "Missing"},
    };
    for (const auto& r : rows) {
        w.Clear();
        std::string doc = std::string(R"({"objects": [{"name": "O", "components": [)") + r.component + "]}]}";
        auto result = SceneLoader::Build(w, nlohmann::json::parse(doc), "bad.json", nullptr);
        ASSERT_FALSE(result.ok()) << r.component;
        bool named = false;
        for (const auto& e : result.errors) named = named || e.find(r.fragment) != std::string::npos;
        EXPECT_TRUE(named) << r.component << " gave: " << result.errors.front();
        EXPECT_NE(result.errors.front().find("bad.json"), std::string::npos);
    }
}
