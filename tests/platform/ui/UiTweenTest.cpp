#include "platform/ui/UiTween.h"

#include "platform/Log.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace eng;
using namespace uitest;

namespace {
struct TweenUiFixture : UiScene {
    GameObject* o = nullptr;
    Image* image = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        o = w.CreateObject("Panel");
        image = o->AddComponent<Image>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(0.1f);
    }
};
} // namespace

TEST_F(TweenUiFixture, FadeReachesItsEndExactly) {
    image->color = {0.2f, 0.4f, 0.6f, 1};
    bool done = false;
    Tween::Fade(image, 0.3f, {.duration = 0.7f, .ease = Ease::InOutSine, .onComplete = [&] { done = true; }});
    Frames(3);
    EXPECT_GT(image->color.a, 0.3f);
    EXPECT_LT(image->color.a, 1.f);
    EXPECT_EQ(image->color.r, 0.2f); // the colour itself is kept
    Frames(5);
    EXPECT_EQ(image->color.a, 0.3f);
    EXPECT_TRUE(done);
}

TEST_F(TweenUiFixture, ColourFillAndGroupTweens) {
    Text* text = w.CreateObject("Label", o)->AddComponent<Text>();
    auto* group = o->AddComponent<CanvasGroup>();
    image->fillAmount = 1;
    Tween::ToColor(text, {1, 0, 0, 0.5f}, {.duration = 1});
    Tween::FillAmount(image, 0, {.duration = 0.5f});
    Tween::Fade(group, 0, {.duration = 0.2f});
    Frames(5);
    EXPECT_NEAR(text->color.g, 0.5f, 1e-4);
    EXPECT_NEAR(text->color.a, 0.75f, 1e-4);
    EXPECT_EQ(image->fillAmount, 0.f);
    EXPECT_EQ(group->alpha, 0.f);
    Frames(5);
    EXPECT_EQ(text->color, Color(1, 0, 0, 0.5f));
}

TEST_F(TweenUiFixture, OwnedByTheComponentsObject) {
    bool done = false;
    Tween::Fade(image, 0, {.duration = 1, .onComplete = [&] { done = true; }});
    EXPECT_EQ(w.tweens.CountOf(o), 1);
    Frames(2);
    Tween::Pause(o);
    float held = image->color.a;
    Frames(3);
    EXPECT_EQ(image->color.a, held);
    Tween::Resume(o);
    Frames(1);
    EXPECT_LT(image->color.a, held);
    Tween::Kill(o);
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_GT(image->color.a, 0.f);
}

TEST_F(TweenUiFixture, ADestroyedComponentIsNeverTouched) {
    LogCapture quiet;
    Tween::Fade(image, 0, {.duration = 1});
    w.Destroy(image);
    Frames(1); // gone at the end of this frame
    Image* fresh = o->AddComponent<Image>();
    Frames(20);
    EXPECT_EQ(fresh->color.a, 1.f);
    EXPECT_EQ(Tween::Fade(static_cast<Graphic*>(nullptr), 0, {.duration = 1}).id, 0u);
}
