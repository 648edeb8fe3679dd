// The rating section of the debug panel in the booted game, the panel reached
// as a player does; its rows pressed where they are on screen.
#include "Technologies/TzRateUs/TzRateUs.h"
#include "Technologies/TzRateUs/TzRateUsTutorialController.h"
#include "platform/native/NativeDialog.h"
#include "support/BackdoorInGame.h"

#include <gtest/gtest.h>

namespace {

class TzRateUsBackdoor : public testsupport::BackdoorInGame {
protected:
    void SetUp() override {
        Boot();
        OpenCollection();
        ShowKnob();
        OpenPanel();
        TapRow("[ TzRateUs ]");
    }
    /// The press target of a row of this section (other sections reuse labels).
    eng::GameObject* SectionRow(const std::string& label) {
        bool inSection = false;
        for (const auto& r : TechMgr::Backdoor()->prefabCtrl->Rows()) {
            if (r.label == "[ TzRateUs ]") inSection = true;
            else if (inSection && r.label == label && r.object) {
                eng::GameObject* button = r.object->Find("Button");
                return button ? button : r.object.Get();
            }
        }
        return nullptr;
    }
    /// Drags the panel's list up, as a player does, until the row can be pressed; then presses it.
    void Press(const std::string& label) {
        for (int i = 0; i < 10; ++i) {
            eng::GameObject* row = SectionRow(label);
            ASSERT_NE(row, nullptr) << label;
            eng::Vec2 at;
            std::string why;
            if (eng::EventSystem::Current()->AimAt(*row, at, why)) break;
            game->app().ScriptTouch(0, eng::ScriptHost::Touch::Down, {0, -500});
            game->Frames(1);
            for (int k = 1; k <= 4; ++k) {
                game->app().ScriptTouch(0, eng::ScriptHost::Touch::Move, {0, -500 + 100.f * k});
                game->Frames(1);
            }
            game->app().ScriptTouch(0, eng::ScriptHost::Touch::Up, {0, -100});
            game->Frames(2);
        }
        ASSERT_NE(SectionRow(label), nullptr) << label;
        TapOn(*SectionRow(label));
    }
    std::vector<eng::NativeDialog*> Dialogs() { return eng::NativeDialog::OpenDialogs(game->world()); }
    void Dismiss() {
        auto open = Dialogs();
        ASSERT_EQ(open.size(), 1u);
        TapOn(open[0]->gameObject()->Path() + "/Card/Button0");
        game->Frames(2);
    }
};

TEST_F(TzRateUsBackdoor, ItsRowsShowThePromptsTheTutorialAndResetTheRecord) {
    struct Row {
        const char* label;
        const char* title;
        std::vector<std::string> buttons;
    } rows[] = {
        {"Show Current RateUs", "Love This Game?", {"Later", "Rate Us!"}},
        {"Show Incent", "One Time Offer", {"No", "Rate Us 5\xE2\x98\x85"}},
        {"Show Non-Incent", "Love This Game?", {"No", "Rate Us 5\xE2\x98\x85"}},
        {"Feedback", "Help us improve?", {"No", "Yes!"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Press(r.label);
        auto open = Dialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->Def().title, r.title);
        EXPECT_EQ(open[0]->Def().buttons, r.buttons);
        Dismiss(); // the negative button
        game->Seconds(0.5f);
        for (eng::NativeDialog* d : Dialogs()) d->Choose(0); // a feedback alert after a five-star "No"
        game->Frames(2);
    }
    TzRateUs* rateUs = TechMgr::RateUs();
    EXPECT_EQ(rateUs->db->incentPromptedCount, 1);
    EXPECT_EQ(rateUs->db->nonincentPromptedCount, 1);
    EXPECT_GE(rateUs->db->numOfFeedbackPrompt, 1);

    Press("Reset Data");
    EXPECT_EQ(TechMgr::Backdoor()->Status(), "[TzRateUs] Data Cleared!");
    EXPECT_EQ(rateUs->db->incentPromptedCount, 0);
    EXPECT_EQ(rateUs->db->nonincentPromptedCount, 0);
    EXPECT_EQ(game->Value("records.TzRateUsDb.numOfFeedbackPrompt"), 0);

    // The overlay covers the screen, the panel too, until it opens the store.
    Press("Show Android Tutorial");
    EXPECT_TRUE(rateUs->tutorialController->Canvas->activeSelf());
    EXPECT_TRUE(rateUs->tutorialController->AndroidReviewGroup->activeSelf());
}

} // namespace
