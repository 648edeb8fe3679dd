/*
 * Plays endless mode by tapping what a player would tap. Register installs one step for home and
 * one for the run. The run step deals with a visible result button first, then waits until the
 * ball rests in a cup and may shoot, and only then aims. Two statics time how long the ball has
 * rested in its current cup.
 */
#include "endless/EndlessBot.h"

#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "play/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "platform/Time.h"
#include "ui/NoBlurCanvus.h"

using namespace eng;

namespace {
/// A player who finds no good moment shoots anyway after a while: a glass
/// that has stopped sweeping must not hold the run for ever.
constexpr double kImpatientSeconds = 6;
// The cup the rest timer belongs to; empty after a shot.
Handle<GameObject> s_restCup;
double s_restSince = 0;
} // namespace

void EndlessBot::Register() {
    resultsPressed = 0;
    AutoPlayer::RegisterScreenStep("home", HomeStep);
    AutoPlayer::RegisterScreenStep("endless", RunStep);
}

bool EndlessBot::HomeStep(AutoPlayer&) {
    GameScene* view = GameScene::instance;
    NoBlurCanvus* canvas = NoBlurCanvus::instance;
    if (!view || !canvas || view->SceneStatus != GameScene::StayInScene::Home) return false;
    if (!GameScene::changing && canvas->EndlessButton) AutoPlayer::TapOn(*canvas->EndlessButton);
    return true;
}

bool EndlessBot::RunStep(AutoPlayer& bot) {
    CreateLevelInfinity* flow = CreateLevelInfinity::instance;
    if (!flow || !CreateLevelInfinity::CurrentLevel || GameScene::isInLevelMode) return false;
    if (GameObject* result = flow->ResultButton.Get(); result && result->activeInHierarchy()) {
        if (AutoPlayer::TapOn(*result)) resultsPressed += 1;
        return true;
    }
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    // Returns true without tapping: the bot is in a run but has nothing to do yet.
    if (!ball || !ball->inCup || !ball->canPunch || GameScene::GameOver || GameScene::changing) return true;
    GameObject* launch = ball->TheCup.Get();
    auto* fd = launch && launch->Parent() ? launch->Parent()->GetComponent<FloorData>() : nullptr;
    std::vector<AutoPlayer::Wind> winds;
    if (BuildInfinity* b = BuildInfinity::instance)
        for (const auto& zone : b->TheWindZone) AutoPlayer::SeeWind(zone.Get(), winds);
    // A different launch cup restarts the timer.
    if (launch != s_restCup.Get()) {
        s_restCup = Handle<GameObject>(launch);
        s_restSince = Time::time();
    }
    if (bot.AimAndShoot(ball->transform().position(), launch, fd ? fd->nextCup.Get() : nullptr, winds)) {
        // Forgetting the cup after a shot starts a fresh count even if the ball lands back in the
        // same glass.
        s_restCup = {};
    } else if (Time::time() - s_restSince > kImpatientSeconds) {
        // An unaimed tap on the shoot area. With a rest that began at 10 s, it comes once the
        // clock is past 16 s.
        GameObject* area = CreateLevel::ShootArea();
        if (area && AutoPlayer::TapOn(*area)) s_restCup = {};
    }
    return true;
}
