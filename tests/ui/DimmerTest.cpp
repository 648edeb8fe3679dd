#include "ui/Dimmer.h"

#include "PanelScene.h"
#include "platform/ui/Image.h"

using namespace eng;
using namespace paneltest;

namespace {
class DimmerTest : public PanelScene {
protected:
    GameObject* Board() { return canvas->BlandBoard.Get(); }
    float Alpha() { return Board()->GetComponent<Image>()->color.a; }
    int a = 0, b = 0;
};
} // namespace

TEST_F(DimmerTest, TheBoardStaysWhileAnyOwnerHoldsIt) {
    Dimmer::Show(Board(), &a, {});
    Dimmer::Show(Board(), &b, {.toAlpha = 0.5f});
    Seconds(0.3f);
    bool aDone = false;
    Dimmer::Hide(Board(), &a, {.onDone = [&] { aDone = true; }});
    Seconds(0.3f);
    EXPECT_TRUE(aDone);
    EXPECT_TRUE(Board()->activeSelf());
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(Dimmer::HeldBy(&b));
    Dimmer::Hide(Board(), &b, {});
    Seconds(0.3f);
    EXPECT_FALSE(Board()->activeSelf());
    EXPECT_FALSE(Dimmer::Held());
}

// A show during another owner's fade-out cancels the fade but not that
// owner's completion.
TEST_F(DimmerTest, AShowDuringAFadeOutKeepsTheOtherOwnersCompletion) {
    Dimmer::Show(Board(), &a, {});
    Seconds(0.3f);
    bool aDone = false;
    Dimmer::Hide(Board(), &a, {.onDone = [&] { aDone = true; }});
    Seconds(0.1f);
    Dimmer::Show(Board(), &b, {.from = {0, 0, 0, 0}, .toAlpha = 0.7f});
    Seconds(0.3f);
    EXPECT_TRUE(aDone);
    EXPECT_TRUE(Board()->activeSelf());
    EXPECT_NEAR(Alpha(), 0.7f, 1e-4f);
}

TEST_F(DimmerTest, AnOwnerThatNeverShowedCannotSwitchItOff) {
    Dimmer::Show(Board(), &a, {});
    Seconds(0.3f);
    Dimmer::Hide(Board(), &b, {});
    Seconds(0.3f);
    EXPECT_TRUE(Board()->activeSelf());
    EXPECT_NEAR(Alpha(), 0.7f, 1e-4f);
}
