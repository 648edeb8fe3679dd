// The panel in the booted game: opened, two sections expanded, drawn
// headless. Set TAMBLO_SHOT_DIR to keep the picture.
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzBackdoor/TzBackdoorTitleScript.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(TzBackdoorPanelScript, TheOpenPanelDrawsWithItsSections) {
    eng::test::GameHarness game;
    game.Frames(5);
    TzBackdoor* b = TechMgr::Backdoor();
    ASSERT_NE(b, nullptr);
    b->knobScript->SetViewActive(true);
    b->_OpenBackdoorWithoutAuthenication();
    game.Frames(2);
    ASSERT_TRUE(b->IsPanelShown());
    for (const auto& r : b->prefabCtrl->Rows())
        if (r.label == "[ TzDatastore ]" || r.label == "[ TzBackdoor ]") r.title->OnTitleClick();
    b->SetStatus("Command Sent");
    game.Frames(2);

    const char* dir = std::getenv("TAMBLO_SHOT_DIR");
    std::filesystem::path out = std::filesystem::path(dir ? dir : game.DataDir().string()) / "backdoor_panel.png";
    ASSERT_TRUE(game.app().Screenshot(out.string()));
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

} // namespace
