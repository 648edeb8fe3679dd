/*
 * Registers two AutoPlayer steps that play through the canvas operations and the buttons' own
 * clicks. A step returns false when its screen is not the current one, and true without acting
 * while a transition runs, so it starts nothing on top of one. On the map a call does at most one
 * thing: leave the locked overlay, page towards the goal map, or press the level button.
 */
#include "ui/MapScreenBot.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "platform/ui/Button.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"

using namespace eng;

void MapScreenBot::Register() {
    AutoPlayer::RegisterScreenStep("home", HomeStep);
    AutoPlayer::RegisterScreenStep("map", MapStep);
}

bool MapScreenBot::HomeStep(AutoPlayer&) {
    GameScene* view = GameScene::instance;
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    if (!view || !canvas || view->SceneStatus != GameScene::StayInScene::Home) return false;
    // The intro and the way out hold the frame too: nothing else acts on home.
    if (GameScene::changing) return true;
    auto* tap = canvas->TapText ? canvas->TapText->GetComponent<Button>() : nullptr;
    // With no button, or when Click reports false, CloseHome is called directly.
    if (!tap || !tap->Click()) canvas->CloseHome();
    return true;
}

bool MapScreenBot::MapStep(AutoPlayer&) {
    GameScene* view = GameScene::instance;
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    CreateLevel* flow = CreateLevel::instance;
    if (!view || !canvas || !flow) return false;
    auto status = view->SceneStatus;
    if (status != GameScene::StayInScene::Map && status != GameScene::StayInScene::LockedMap) return false;
    if (flow->CurrentLevel) return false;
    if (GameScene::changing || !GameScene::inMap) return true;
    GameDb& db = PlayGameDb();
    // With goal 4 and targetMapID 2 the branches choose MapUp until both are equal; only then is
    // the button pressed.
    int goal = Tuner::thisButtonGroup(db.UnlockedLevel);
    if (status == GameScene::StayInScene::LockedMap) canvas->MapToUnlockMap();
    else if (db.targetMapID < goal) canvas->MapUp();
    else if (db.targetMapID > goal) canvas->MapDown();
    else if (goal < static_cast<int>(view->maps.size())) {
        GameObject* root = view->maps[static_cast<size_t>(goal)].Get();
        MapGroup* g = root ? root->GetComponent<MapGroup>() : nullptr;
        int i = Tuner::thisButtonNumber(db.UnlockedLevel);
        if (g && i >= 0 && i < static_cast<int>(g->Buttons.size()))
            if (GameObject* b = g->Buttons[static_cast<size_t>(i)].Get())
                if (auto* button = b->GetComponent<Button>()) button->Click();
    }
    // The frame counts as taken even when no button was found.
    return true;
}
