/*
 * Works out what to press on the home screen and the map and sends it through AutoPlayer::TapOn.
 * Both steps read the game's singletons afresh on each call and return false when the screen is
 * not theirs, which leaves the frame to later steps.
 */
#include "bot/MapScreenBot.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "bot/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "platform/scene/World.h"
#include "ui/NoBlurCanvus.h"
#include "ui/NoBlurCanvusButton.h"
#include "ui/PanelButton.h"

using namespace eng;

void MapScreenBot::Register() {
    AutoPlayer::RegisterScreenStep("home", HomeStep);
    AutoPlayer::RegisterScreenStep("map", MapStep);
}

namespace {
template <class T>
bool TapFirst(World& world, const std::string& call) {
    // TapOn comes last in the test, so a button that matches but cannot be reached is passed over
    // and the search goes on.
    for (GameObject* root : world.Roots())
        for (T* b : root->GetComponentsInChildren<T>())
            if (b->enabled() && b->call == call && AutoPlayer::TapOn(*b->gameObject())) return true;
    return false;
}
} // namespace

bool MapScreenBot::TapButtonCalling(const std::string& call) {
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    World* world = canvas ? canvas->gameObject()->world() : nullptr;
    if (!world) return false;
    return TapFirst<NoBlurCanvusButton>(*world, call) || TapFirst<PanelButton>(*world, call);
}

bool MapScreenBot::HomeStep(AutoPlayer&) {
    GameScene* view = GameScene::instance;
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    if (!view || !canvas || view->SceneStatus != GameScene::StayInScene::Home) return false;
    // The intro and the way out hold the frame too: nothing else acts on home.
    if (GameScene::changing) return true;
    // The tap text, or else the home's other way out; neither while it slides in.
    if (!canvas->TapText || !AutoPlayer::TapOn(*canvas->TapText)) TapButtonCalling("CloseHome");
    return true;
}

bool MapScreenBot::MapStep(AutoPlayer&) {
    GameScene* view = GameScene::instance;
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    CreateLevel* flow = CreateLevel::instance;
    if (!view || !canvas || !flow) return false;
    auto status = view->SceneStatus;
    if (status != GameScene::StayInScene::Map && status != GameScene::StayInScene::LockedMap) return false;
    // With a level in play the step declines, so that AutoPlayer::Update can get as far as aiming
    // a shot.
    if (flow->CurrentLevel) return false;
    if (GameScene::changing || !GameScene::inMap) return true;
    GameDb& db = PlayGameDb();
    // The map that holds the furthest unlocked level. With goal 3 on an unlocked map, targetMapID
    // 1 taps MapUp, 4 taps MapDown and 3 taps the level's own button.
    int goal = Tuner::thisButtonGroup(db.UnlockedLevel);
    // The arrows page towards the furthest unlocked map (back from a locked one).
    if (status == GameScene::StayInScene::LockedMap || db.targetMapID > goal) TapButtonCalling("MapDown");
    else if (db.targetMapID < goal) TapButtonCalling("MapUp");
    else if (GameObject* b = CreateLevel::LevelButton(db.UnlockedLevel)) AutoPlayer::TapOn(*b);
    return true;
}
