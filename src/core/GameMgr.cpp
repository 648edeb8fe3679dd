/*
 * Runs the game's start-up and supplies its section of the debug panel. Init readies the audio,
 * shows the game view, takes in the remote interstitial schedule and finally reports the start
 * with the unlocked level. Modules reached through TechMgr may be absent, so each lookup is
 * checked and then skipped or replaced by a default.
 */
#include "core/GameMgr.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzTechUtil.h"
#include "core/Audios.h"
#include "core/GameAnalytics.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "ui/NoBlurCanvus.h"

void GameMgr::Init() {
    ++m_initCount;
    // The leading :: is needed because the member Audios hides the class of the same name.
    if (::Audios* audio = Audios.Get()) {
        audio->Init();
        // The clips are started here rather than at their first play, so a
        // level intro never waits for its music.
        audio->PrepareMusic();
    } else {
        eng::Log::Warning("[GameMgr] no audio pool set in the scene");
    }

    DetectCountry();

    if (eng::GameObject* go = TheGameScene.Get()) {
        if (GameScene* view = go->GetComponent<GameScene>()) view->SetViewActive(true);
        else eng::Log::Warning("[GameMgr] TheGameScene carries no GameScene");
    }

    // Declared outside the conditional so that the reference below stays valid to the end of Init
    // when there is no remote module.
    const RemoteConfig fallback;
    const RemoteConfig& config = TechMgr::Remote() ? TechMgr::Remote()->Config() : fallback;
    // A schedule that does not convert adds nothing; one that does is appended in its order.
    if (auto schedule = TzTechUtil::ConvertStringtoIntArray(config.AdInterstitialShowLogic))
        for (int v : *schedule) Tuner::interstitialShowLogic.push_back(v);

    // A second start-up follows a reset of the records: the screens still show the old ones.
    if (m_initCount > 1)
        if (NoBlurCanvus* canvas = NoBlurCanvus::instance) canvas->ShowFreshRecords();

    GameAnalytics::Initialize();
    int unlocked = TechMgr::Datastore() ? TechMgr::Datastore()->GameDb().UnlockedLevel : 0;
    GameAnalytics::NewProgressionEvent(GameAnalytics::ProgressionStatus::Start, "App_Open", "GameMgr_Init",
                                       "Unlock_Level", unlocked);
}

void GameMgr::OnBackdoorAuthorizedDelegate() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ GameMgr ]");
    // The scene is looked up when the button is pressed, not captured, because the GameScene of
    // that moment may be another one or none.
    b->AddButton("EnableButton", [] {
        if (GameScene::instance)
            if (eng::GameObject* g = GameScene::instance->CheatButtonGroup.Get()) g->SetActive(true);
    });
    b->AddButton("DisableButton", [] {
        if (GameScene::instance)
            if (eng::GameObject* g = GameScene::instance->CheatButtonGroup.Get()) g->SetActive(false);
    });
}

void GameMgr::DetectCountry() {
    TzGeoip* geoip = TechMgr::Geoip();
    if (!geoip) return;
    geoip->DetectCountry([](bool success, const std::string& isoCode, const std::string&, const GeoipData::Names*) {
        if (success) eng::Log::Info("Country Code " + isoCode);
    });
}
