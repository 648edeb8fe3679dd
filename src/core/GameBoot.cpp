/*
 * Builds the hook table through which the application starts, pauses and inspects the game.
 * MakeGameHooks registers the sounds, the build list and the palette resolver at once and stores
 * the rest as lambdas for the application to run later. The hook run before a scene load resets
 * the state that outlives a scene, then installs the callbacks that connect level and board code
 * to the managers. The two dump helpers read the live objects and statics, and cope with a scene
 * in which those objects are missing.
 */
#include "core/GameBoot.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TechnologiesComponents.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "core/CoreComponents.h"
#include "core/GameAnalytics.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "core/OptionBoard.h"
#include "core/sounds/GameSounds.h"
#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/EndlessComponents.h"
#include "endless/GlassBallInfinity.h"
#include "play/FloorData.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/PlayComponents.h"
#include "platform/ads/AdSdk.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "ui/UiComponents.h"

namespace {
nlohmann::json DumpGameScene() {
    nlohmann::json j;
    GameScene* view = GameScene::instance;
    j["instance"] = view != nullptr;
    // A missing view and a view whose status is still StayInScene::Null both give "Null"; the
    // "instance" entry tells them apart.
    j["SceneStatus"] = view ? std::string(GameScene::StatusName(view->SceneStatus)) : "Null";
    j["changing"] = GameScene::changing;
    j["isInLevelMode"] = GameScene::isInLevelMode;
    j["inMap"] = GameScene::inMap;
    j["GameOver"] = GameScene::GameOver;
    j["rubberBandingExtraTime"] = GameScene::rubberBandingExtraTime;
    j["rubberBandingExtraSize"] = GameScene::rubberBandingExtraSize;
    j["oneStageAttempNumber"] = GameScene::oneStageAttempNumber;
    j["oneStageAnyliticsAttempNumber"] = GameScene::oneStageAnyliticsAttempNumber;
    j["StartGameTime"] = GameScene::StartGameTime;
    j["addUpAttempNumber"] = GameScene::addUpAttempNumber;
    j["straightWinNumber"] = GameScene::straightWinNumber;
    const eng::Color& c = GameScene::halfWhite;
    // Written as an array in the order r, g, b, a; the launch value gives about 0.706 three times,
    // then 1.
    j["halfWhite"] = {c.r, c.g, c.b, c.a};
    return j;
}

// The endless run now: the ball's statics, the generator's floors built and
// the floors alive (built and not yet cleaned up).
nlohmann::json DumpEndless() {
    nlohmann::json j;
    j["gamePoint"] = GlassBallInfinity::gamePoint;
    j["extraLife"] = GlassBallInfinity::extraLife;
    j["comboCount"] = GlassBallInfinity::comboCount;
    j["keepCombo"] = GlassBallInfinity::keepCombo;
    j["nowCupType"] = GlassBallInfinity::nowCupType;
    j["nextCupType"] = GlassBallInfinity::nextCupType;
    j["runs"] = CreateLevelInfinity::runs;
    j["runRecorded"] = CreateLevelInfinity::runRecorded;
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    j["ball"] = ball != nullptr;
    // Without a ball these entries are left out altogether, so a reader of the dump has to test
    // "ball" first.
    if (ball) {
        j["inCup"] = ball->inCup;
        j["fly"] = ball->fly;
        j["once"] = ball->once;
        j["losses"] = ball->losses;
        j["howManyCombo"] = ball->howManyCombo;
        j["overHigh"] = ball->overHigh;
    }
    BuildInfinity* b = BuildInfinity::instance;
    // Unlike the ball's entries, the generator's are present even without a generator, as 0 or
    // false.
    j["floorsBuilt"] = b ? b->floorsBuilt : 0;
    j["floorText"] = b ? b->floorText : 0;
    j["cupList"] = b ? b->cupList.size() : 0;
    j["inBossArea"] = b ? b->inBossArea : false;
    j["howManyBoss"] = b ? b->howManyBoss : 0;
    int alive = 0;
    if (eng::GameObject* run = CreateLevelInfinity::CurrentLevel.Get())
        alive = static_cast<int>(run->GetComponentsInChildren<FloorData>(true).size());
    j["floorsAlive"] = alive;
    return j;
}
} // namespace

// None of the lambdas captures anything: they look the managers up when they run, so no pointer
// from an earlier world is held here.
eng::GameHooks MakeGameHooks() {
    eng::GameHooks h;
    h.firstScene = "Splash";
    GameSounds::Register();
    eng::SceneManager::SetBuildList({"Splash", "Game"});
    h.registerComponents = [](eng::ComponentRegistry& r) {
        RegisterTechnologiesComponents(r);
        RegisterCoreComponents(r);
        r.Register<Tuner>("Tuner");
        RegisterPlayComponents(r);
        RegisterEndlessComponents(r);
        RegisterUiComponents(r);
    };
    h.beforeSceneLoad = [] {
        TzDatastore::UsePrefs(&eng::Application::Current()->prefs());
        // The managers and the screen state live for the process; a new game
        // (another run in the same process) starts them afresh.
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        // The desktop ad SDK's mediation start, for a configuration that asks for it.
        TechMgr::MediationSdkInitialiser = [] { eng::AdSdk::InitializeMediationAdapters(); };
        // This also nulls GameScene::instance, so it has to come before the load: run after the
        // new view's Awake, it would wipe the pointer just published.
        GameScene::ResetStatics();
        GameAnalytics::Reset();
        // The schedule is static, so entries of a previous game in the same process would
        // otherwise carry over.
        Tuner::interstitialShowLogic.clear();
        // The result tells the caller whether an ad was shown; having no cross-sell manager counts
        // as not shown.
        CreateLevel::ShowCrossPromotion = [] {
            TzCrossSell* crossSell = TechMgr::CrossSell();
            return crossSell && crossSell->ShowFullAd();
        };
        OptionBoard::ShowRateUs = [] {
            if (TzRateUs* rateUs = TechMgr::RateUs()) rateUs->ShowRateUs();
        };
        // The saved list wins over the built-in one whenever there is a datastore. Both branches
        // return a vector by value, so the caller holds a copy and cannot change the saved list
        // through it.
        Tuner::BossPlaceSource = [] {
            if (TzDatastore* store = TechMgr::Datastore()) return store->GameDb().BossPlace;
            return std::vector<int>(Tuner::DefaultBossPlace.begin(), Tuner::DefaultBossPlace.end());
        };
    };
    h.onPause = [](bool paused) { TechMgr::NotifyApplicationPause(paused); };
    h.dumpState = [](nlohmann::json& dump) {
        if (TzDatastore* store = TechMgr::Datastore()) {
            // The records are kept in a named variable because items() refers to the object it
            // iterates. They are merged into the top level of the dump before the two entries
            // below, so a record named "GameScene" or "Endless" would be replaced.
            nlohmann::json records = store->DumpRecords();
            for (auto& [k, v] : records.items()) dump[k] = v;
        }
        dump["GameScene"] = DumpGameScene();
        dump["Endless"] = DumpEndless();
    };
    // Layouts name colours by palette entry: "palette:MAP:INDEX".
    eng::FieldReader::SetPaletteResolver([](int map, int index) -> std::optional<eng::Color> {
        // Checked before the casts, since a negative number cast to size_t becomes a huge index.
        // For example, map 0 with index 12 gives UIColors[0][12], while map -1 gives no colour.
        if (map < 0 || map >= Tuner::MapCount || index < 0 || index >= Tuner::PaletteSize) return std::nullopt;
        return Tuner::UIColors[static_cast<size_t>(map)][static_cast<size_t>(index)];
    });
    h.dumpTables = [] {
        // Built first so that the dump does not depend on a level having been opened.
        Tuner::BuildLevelTable();
        return Tuner::DumpTables();
    };
    return h;
}
