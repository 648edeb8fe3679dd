/*
 * Picks another app to advertise from a stored record and a downloaded configuration, shows its
 * picture full screen, and counts the shows and clicks. Init loads the record, then the
 * configuration, and merges them into crossableCsApps, the prioritised list that showing, rotation
 * and picture decoding walk in order. Those list entries share the record and the configuration,
 * so a count raised through one lands in the record. ShowFullAd takes the first app that is ready
 * and has a usable picture, moves the rotation on, then has the following picture decoded on a
 * worker. selectedCsApp links a show to the cross or tick that ends it.
 */
#include "Technologies/TzCrossSell/TzCrossSell.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "platform/text/OutsideText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// to unsigned char matter: std::tolower has undefined behaviour for a negative char, which any
// byte above 127 is where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Skus match ignoring case: this is the key they are looked up by.
std::string Lower(std::string_view s) {
    // Folds byte by byte exactly as EqualsIgnoreCase does; the map lookups in the merge and the
    // linear searches would disagree about the same sku if the two ever differed.
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool TzCrossSell::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCrossSell; }

void TzCrossSell::LogSwitchesOff() const {
    eng::Log::Info("[TzCrossSell] ShowFullAdIfConditionsAndTimingOk :: EnableAllTech or EnableTzCrossSell false");
}

// Drops this object's shares of the record, configuration and picture, so that a repeated Init
// starts from nothing. The view is left out on purpose of reuse: prefabController stays set and
// CreateView returns early on it.
void TzCrossSell::Reset() {
    config.reset();
    db.reset();
    crossableCsApps.reset();
    selectedCsApp.reset();
    initCompleted = false;
    cachedSprite.reset();
    cachedSpriteHash.reset();
    m_prepared.reset();
}

// The order matters: the folder must exist before pictures are kept in it, the merge returns at
// once unless both record and configuration are loaded, and PrepareNextPicture needs the list the
// merge builds. initCompleted is set only after these steps, and ShowFullAd and the resume handler
// refuse to work before it.
void TzCrossSell::Init() {
    Reset();
    ourSku = TzKey::Sku;
    priorityKey = TzKey::TzCrossSellPriorityKey;
    serverApiPath = TzKey::TzServerApiPath;
    environment = EnvironmentLive;
    // Stands in for the remote settings when there is no remote plugin. A developer build uses 0
    // hours in either case.
    const RemoteConfig defaults;
    TzRemote* remote = TechMgr::Remote();
    downloadConfigOnlyAfterXHours =
        TzKey::IsDevMode ? 0 : (remote ? remote->Config() : defaults).TzCrossSellDownloadConfigOnlyAfterXHours;

    CreateView();
    if (!eng::Files::FolderExists(TzCrossSellCache::Folder)) {
        eng::Files::CreateFolder(TzCrossSellCache::Folder);
        // Asked for only when the folder has just been created, not on later starts that find it
        // there.
        if (TzNativeHelper* native = TechMgr::NativeHelper()) native->ExcludeFilePathFromICloudBackup(TzCrossSellCache::Folder);
    }
    LoadDb();
    LoadConfig();
    MergeDbAndConfig();
    PrepareNextPicture();

    initCompleted = true;
    LogInfo(std::string("[TzCrossSell] Init Successful!.\nisPortrait = ") + (TzKey::IsPortrait ? "True" : "False"));
    StartResumeRoutine();
    if (TzKey::IsDevMode) SelfDetectionTest(TzKey::DeepLinkScheme);
    if (remote) {
        // Removing the earlier subscription first keeps a repeated Init from being called twice
        // for one refresh.
        remote->onRemoteConfigRefreshedDelegate.Remove(this);
        remote->onRemoteConfigRefreshedDelegate.Add(this, [this](bool isNew) { TzCrossSell_OnRemoteConfigRefreshed(isNew); });
    }
}

void TzCrossSell::CreateView() {
    // A repeated start-up reuses the view it made before.
    if (prefabController) return;
    // A world without the scene's component types (a bare service-layer test) gets no view.
    if (!eng::ComponentRegistry::Instance().Has("TzCrossSellPrefabScript")) {
        LogInfo("[TzCrossSell] no advert view: its component types are not registered in this world");
        return;
    }
    eng::GameObject* view = eng::SceneLoader::Instantiate(*gameObject()->world(), eng::TemplateRef{PrefabName}, gameObject());
    // A failure here is logged and Init goes on; prefabController then stays empty, which
    // ShowFullAd tests before it uses the view.
    if (!view) {
        eng::Log::Error(std::string("[TzCrossSell] the view template ") + PrefabName + " could not be made");
        return;
    }
    view->SetActive(true);
    prefab = view;
    prefabController = view->GetComponentInChildren<TzCrossSellPrefabScript>(true);
    if (!prefabController) eng::Log::Error("[TzCrossSell] the view template carries no TzCrossSellPrefabScript");
}

void TzCrossSell::SaveDb() {
    if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzCrossSellDb>();
}

// Brings the stored record up to this program's layout one version at a time. A record newer than
// the program is used as it is, since there is no step that leads back.
void TzCrossSell::LoadDb() {
    TzDatastore* store = TechMgr::Datastore();
    db = store->GetModel<TzCrossSellDb>();
    // A damaged record could hold a negative version; it is migrated from the start.
    if (db->dbCrossSellDsVersion < 0) {
        eng::Log::Warning("[TzCrossSell] stored record version " + std::to_string(db->dbCrossSellDsVersion) +
                          " is negative; migrating from version 0");
        // Without this a negative version would match none of the numbered cases below and would
        // skip the step that carries over the old clicked list.
        db->dbCrossSellDsVersion = 0;
    }
    // The layout version is this program's, whatever the store holds for it.
    db->AppCrossSellDsVersion = TzCrossSellDb{}.AppCrossSellDsVersion;
    if (db->dbCrossSellDsVersion > db->AppCrossSellDsVersion) {
        eng::Log::Warning("[TzCrossSell] stored record version " + std::to_string(db->dbCrossSellDsVersion) +
                          " is newer than this program's " + std::to_string(db->AppCrossSellDsVersion) +
                          "; no migration");
        return;
    }
    // Each pass upgrades from the version in the switch to the next and saves, so an interrupted
    // upgrade resumes at the step it reached. With a record at 1 and a program at 3, case 1
    // changes nothing and saves 2, then case 2 copies the clicked skus from the old preference and
    // saves 3.
    while (db->dbCrossSellDsVersion < db->AppCrossSellDsVersion) {
        switch (db->dbCrossSellDsVersion) {
        case 0:
        case 1: break;
        case 2: db->clickedYesStrings = store->Prefs().GetString(LegacyClickedKey, ""); break;
        default: db->dbCrossSellDsVersion = db->AppCrossSellDsVersion; break;
        }
        db->dbCrossSellDsVersion += 1;
        SaveDb();
    }
}

// A missing or unreadable file leaves config as it was, which is null during Init after Reset. A
// file that is read but does not parse sets it to null. Neither stops the start-up: the merge
// simply does nothing without a configuration.
void TzCrossSell::LoadConfig() {
    const std::string path = TzCrossSellCache::ConfigFile;
    if (eng::Files::FileExists(path)) {
        std::optional<std::string> text = eng::Files::ReadText(path);
        if (!text)
            eng::Log::Error("[TzCrossSell] LoadConfig() :: Unable to serialize model [ " + path +
                            " ], error=the file cannot be read");
        else
            config = DeserializeXmlToConfig(text);
    }
    if (config)
        LogInfo("[TzCrossSell] Config, Version: [ " + config->configSource + "-v" + std::to_string(config->configVersion) +
                " ] read from disk successfully!\n\n");
    else
        LogInfo("[TzCrossSell] LoadConfig :: Config file not downloaded yet. Waiting for downloading to complete before "
                "re-loading.");
}

// Turns both absent text and a parse exception into null, so callers have one failure to test for
// and no exception to catch.
std::shared_ptr<TzCrossSellConfig> TzCrossSell::DeserializeXmlToConfig(const std::optional<std::string>& xmlStr) const {
    if (!xmlStr) return nullptr;
    try {
        return std::make_shared<TzCrossSellConfig>(TzCrossSellConfig::FromXml(*xmlStr));
    } catch (const std::exception& e) {
        // An excerpt only: a reply may be megabytes of anything.
        eng::Log::Error("[TzCrossSell] :: DeserializeXmlToObject() - exception: " + eng::EscapeInvalidUtf8(eng::CutUtf8(e.what(), 200)) +
                        "\n\nFailed to serialize this xml:\n" + eng::LogExcerpt(*xmlStr, 200));
        return nullptr;
    }
}

std::optional<std::vector<std::string>> TzCrossSell::PriorityListFor(const std::vector<std::string>& crossPriorities,
                                                                     std::string_view key) {
    return TzCrossSellConfig::PriorityListFor(crossPriorities, key);
}

// No value means there is no configuration or no list for priorityKey; an empty list is a
// different result, for which the merge still builds an empty crossableCsApps.
std::optional<std::vector<std::string>> TzCrossSell::DetermineSkuPriorityFromConfig() const {
    if (!config) return std::nullopt;
    std::optional<std::vector<std::string>> list = PriorityListFor(config->crossPriorities, priorityKey);
    // The list comes from the configuration, so its length is capped here before the merge adds a
    // record entry for each sku. The order is by priority, so the cut drops the least preferred
    // ones.
    if (list && list->size() > TzCrossSellConfig::MaxApps) {
        LogInfo("[TzCrossSell] the priority list names " + std::to_string(list->size()) + " skus; the first " +
                std::to_string(TzCrossSellConfig::MaxApps) + " are taken");
        list->resize(TzCrossSellConfig::MaxApps);
    }
    if (!list)
        LogInfo("[TzCrossSell] :: GetPriorityList() :: ERROR - Config file doesn't contain any priority list including "
                "wildcard *. Kindly check config file.");
    return list;
}

std::optional<size_t> TzCrossSell::GetAppConfigFromConfig(const std::string& sku) const {
    // The null test sits in the loop condition, so without a configuration the loop never runs and
    // the result is empty.
    for (size_t i = 0; config && i < config->appConfigs.size(); ++i)
        if (EqualsIgnoreCase(config->appConfigs[i].sku, sku)) return i;
    return std::nullopt;
}

std::optional<size_t> TzCrossSell::GetAppDataFromDb(const std::string& sku) const {
    for (size_t i = 0; db && i < db->appData.size(); ++i)
        if (EqualsIgnoreCase(db->appData[i].sku, sku)) return i;
    return std::nullopt;
}

// The pointer goes into the appData vector: it is good only until an entry is added or removed, as
// a merge may do. Don't keep it across one.
CsAppData* TzCrossSell::FindData(const std::string& sku) const {
    std::optional<size_t> i = GetAppDataFromDb(sku);
    return i ? &db->appData[*i] : nullptr;
}

// Needs both config and db, which MergeDbAndConfig has checked. An app stays if it has an entry
// among the appConfigs, even when the priority list leaves it out, so its counters survive a spell
// off the list. A configuration without apps empties the record.
void TzCrossSell::PruneRecord() {
    std::unordered_set<std::string> listed;
    for (const CsAppConfig& c : config->appConfigs) listed.insert(Lower(c.sku));
    auto& data = db->appData;
    const size_t before = data.size();
    data.erase(std::remove_if(data.begin(), data.end(), [&](const CsAppData& d) { return !listed.count(Lower(d.sku)); }),
               data.end());
    if (data.size() != before)
        LogInfo("[TzCrossSell] " + std::to_string(before - data.size()) +
                " app(s) no longer in the configuration left the record");
    // Pictures of dropped apps and of replaced tags go with them.
    std::vector<std::string> named;
    // Collected after the erase, so the names of dropped apps are missing from the list and their
    // files are deleted.
    for (const CsAppData& d : data)
        if (!d.fullAdFilename.empty()) named.push_back(d.fullAdFilename);
    if (size_t gone = TzCrossSellCache::DeletePicturesExcept(named))
        LogInfo("[TzCrossSell] " + std::to_string(gone) + " picture(s) no app names were deleted");
}

// Rebuilds crossableCsApps in priority order, adding a record entry for an app seen for the first
// time. It can be run again whenever the configuration or the record is replaced.
void TzCrossSell::MergeDbAndConfig() {
    if (!config || !db) return;
    // The old handles go before the pruning, because a CsApp whose entry has left the record
    // throws when it is asked for its data.
    crossableCsApps.reset();
    PruneRecord();
    // By sku, the first entry of each: a configuration may name hundreds.
    std::unordered_map<std::string, size_t> configBySku, dataBySku;
    // emplace keeps the value already there, so of two entries with the same sku the first wins,
    // as in the linear searches.
    for (size_t i = 0; i < config->appConfigs.size(); ++i) configBySku.emplace(Lower(config->appConfigs[i].sku), i);
    for (size_t i = 0; i < db->appData.size(); ++i) dataBySku.emplace(Lower(db->appData[i].sku), i);
    if (std::optional<std::vector<std::string>> priority = DetermineSkuPriorityFromConfig()) {
        crossableCsApps.emplace();
        for (const std::string& sku : *priority) {
            if (sku == ourSku) continue;
            const std::string key = Lower(sku);
            auto ci = configBySku.find(key);
            if (ci == configBySku.end()) {
                LogInfo("[TzCrossSell] There's a sku [ " + sku +
                        " ] in our priority list but without an AppConfig defined in xml, let's skip this sku.");
                continue;
            }
            const CsAppConfig& appConfig = config->appConfigs[ci->second];
            auto di = dataBySku.find(key);
            if (di != dataBySku.end()) {
                CsAppData& data = db->appData[di->second];
                // Takes the larger value because the rotation check raises the stored limit over
                // time. With a stored limit of 6, a configured 3 leaves 6 in force, while a
                // configured 10 lifts it to 10.
                data.currentRotationLimit = std::max(data.currentRotationLimit, appConfig.rotationLimit);
            } else {
                CsAppData data;
                data.sku = sku;
                data.currentRotationLimit = appConfig.rotationLimit;
                db->appData.push_back(data);
                // The new entry is indexed at once, so a sku repeated later in the priority list
                // finds it and is not added twice. Growing the vector does no harm to the handles
                // already made: they hold an index and a sku, not a pointer.
                di = dataBySku.emplace(key, db->appData.size() - 1).first;
            }
            crossableCsApps->emplace_back(db, di->second, config, ci->second);
        }
        PerformAdRotationCheck();
        SaveDb();
    }
    if (crossableCsApps && !crossableCsApps->empty())
        LogInfo("[TzCrossSell] Config Loaded. \n[ " + std::to_string(crossableCsApps->size()) +
                " ] crossable apps available!\n\n");
}

// Starts a new round once no app has impressions left. Limits are raised and counters never reset:
// two apps at 3 of 3 and 5 of 5 leave 0, so with configured limits 3 and 5 they go on to 6 and 10
// and become ready again. Installed apps neither hold a round back nor join it.
void TzCrossSell::PerformAdRotationCheck() {
    if (!crossableCsApps) return;
    long long remaining = 0;
    for (const CsApp& app : *crossableCsApps) {
        const CsAppData& d = app.appData();
        // Widened before subtracting so that extreme stored numbers cannot overflow. The floor of
        // 0 keeps an app shown beyond its limit from cancelling out impressions another app still
        // has. An app whose picture is still being prepared counts too, so it delays the new
        // round.
        if (d.status != CsAppStatus::Installed)
            remaining += std::max(0LL, static_cast<long long>(d.currentRotationLimit) - d.impressionCount);
    }
    if (remaining > 0) return;
    for (const CsApp& app : *crossableCsApps) {
        CsAppData& d = app.appData();
        if (d.status == CsAppStatus::Installed) continue;
        d.currentRotationLimit += app.appConfig().rotationLimit;
        if (d.status == CsAppStatus::LimitReached) d.status = CsAppStatus::ReadyToServe;
    }
}

// A function-local static: the strand is made on first use and shared by every instance.
eng::JobStrand& TzCrossSell::PictureStrand() {
    static eng::JobStrand s_strand("cross-promotion pictures");
    return s_strand;
}

// Returns a future in every case, so callers treat a refused name like a failed decode. The
// unreadable flag separates a file that could not be read, which may work later, from content or a
// name that is no good; LoadCachedImageFromDisk keeps the first and refuses the second.
std::shared_future<TzCrossSell::DecodedPicture> TzCrossSell::DecodeOnWorker(const std::string& fileName) {
    std::optional<std::string> name = TzCrossSellCache::PicturePath(fileName);
    std::optional<std::filesystem::path> full = name ? eng::Files::Resolve(*name) : std::nullopt;
    if (!full) {
        std::promise<DecodedPicture> refused;
        refused.set_value({nullptr, name ? "the file cannot be read" : "not a bare file name", name.has_value()});
        return refused.get_future().share();
    }
    // The job captures only a copy of the path, so it touches none of the plugin's members from
    // the worker.
    return OnPictureWorker<DecodedPicture>([path = *full] {
        DecodedPicture out;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            out.error = "the file cannot be read";
            out.unreadable = true;
            return out;
        }
        // Tested before the read, so an oversized file is never loaded into memory.
        if (size > TzCrossSellCache::MaxPictureBytes) {
            out.error = "the file has " + std::to_string(size) + " bytes, more than " +
                        std::to_string(TzCrossSellCache::MaxPictureBytes);
            return out;
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened sets the fail bit without end-of-file. Without this test
        // its empty byte list would go to CheckPicture and be judged a bad picture.
        if (!in && !in.eof()) {
            out.error = "the file cannot be read";
            out.unreadable = true;
            return out;
        }
        out.picture = TzCrossSellCache::CheckPicture(bytes, out.error);
        return out;
    });
}

// Uses the prepared decode if it is for this very picture, otherwise starts one now and waits for
// it. The slot is emptied either way, since a preparation for another picture is out of date by
// then.
TzCrossSell::DecodedPicture TzCrossSell::TakePicture(const CsAppData& d, const std::string& hash) {
    std::shared_future<DecodedPicture> done;
    if (m_prepared && m_prepared->hash == hash) done = m_prepared->done;
    else done = DecodeOnWorker(d.fullAdFilename);
    m_prepared.reset();
    // Prepared after the last show, so this wait is over before it starts
    // unless two shows come within a decode of each other.
    try {
        return done.get();
    } catch (const std::future_error&) {
        // The job queue stopped before the decode ran.
        return {nullptr, "not decoded", false};
    }
}

// Looks only at the first ready app, the one the next show will try first. If its file is missing
// it just returns and leaves the status alone; LoadCachedImageFromDisk does that reset.
void TzCrossSell::PrepareNextPicture() {
    if (!crossableCsApps) return;
    try {
        for (const CsApp& app : *crossableCsApps) {
            const CsAppData& d = app.appData();
            if (d.status != CsAppStatus::ReadyToServe) continue;
            const std::string hash = d.sku + d.fullAdHash;
            if ((cachedSprite && cachedSpriteHash == hash) || (m_prepared && m_prepared->hash == hash)) return;
            if (d.fullAdFilename.empty() || !TzCrossSellCache::PictureExists(d.fullAdFilename)) return;
            m_prepared = PreparedPicture{hash, DecodeOnWorker(d.fullAdFilename)};
            return;
        }
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
    }
}

// Sends an app back to PreparingAd with no file name or hash, so it is no longer picked for a
// show. The file is deleted before the name is cleared, because the name is what finds it. An
// installed app keeps its status and its file.
void TzCrossSell::RefusePicture(CsAppData& d, const std::string& why) {
    eng::Log::Warning("[TzCrossSell] the picture of [ " + eng::LogExcerpt(d.sku) + " ] is not kept: " + why);
    if (d.status == CsAppStatus::Installed) return;
    DeletePictureOf(d);
    d.fullAdFilename.clear();
    d.fullAdHash.clear();
    d.status = CsAppStatus::PreparingAd;
}

// Returns the first ready app whose picture can be shown and leaves that picture in cachedSprite.
// Apps that fail on the way are passed over, so one bad picture does not block those after it.
std::optional<CsApp> TzCrossSell::LoadCachedImageFromDisk() {
    if (!crossableCsApps) return std::nullopt;
    try {
        for (const CsApp& app : *crossableCsApps) {
            CsAppData& d = app.appData();
            if (d.status != CsAppStatus::ReadyToServe) continue;
            // The picture's hash is part of the key, so a new picture for the same app is not
            // mistaken for the cached one: sku abc with hash 7 gives abc7, and with hash 8 gives
            // abc8.
            const std::string hash = d.sku + d.fullAdHash;
            if (cachedSprite && cachedSpriteHash == hash) {
                LogInfo("[TzCrossSell] LoadAdImageFromDisk :: Image [ " + d.fullAdFilename +
                        " ] texture loaded previously. Returning previous texture.");
                return app;
            }
            if (d.fullAdFilename.empty() || !TzCrossSellCache::PictureExists(d.fullAdFilename)) {
                std::string path = TzCrossSellCache::IsBareName(d.fullAdFilename)
                                       ? std::string(TzCrossSellCache::Folder) + "/" + d.fullAdFilename
                                       : std::string();
                LogInfo("[TzCrossSell] PrepareFullAd :: [ " + d.sku +
                        " ] App Status = readyToServe but cannot find file in [ " + path +
                        " ]. Resetting status to PreparingAd.");
                d.status = CsAppStatus::PreparingAd;
                d.fullAdHash.clear();
                d.fullAdFilename.clear();
                continue;
            }
            DecodedPicture got = TakePicture(d, hash);
            if (!got.picture) {
                if (LogEnabled())
                    eng::Log::Error("[TzCrossSell] Error during loading of texture [ " + d.fullAdFilename +
                                    " ] : " + got.error);
                // An unreadable file leaves the app ready, so the next show tries it again; any
                // other failure discards the picture.
                if (!got.unreadable) RefusePicture(d, got.error);
                continue;
            }
            cachedSprite = std::move(got.picture);
            cachedSpriteHash = hash;
            LogInfo("[TzCrossSell] ProcessCsAppForFullPageAd :: Image [ " + d.fullAdFilename +
                    " ] texture loaded successfully!");
            return app;
        }
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
    }
    return std::nullopt;
}

// Shows one advert and returns whether it did. On failure the reasons are gathered for the
// developer log, and the resume routine is started again.
bool TzCrossSell::ShowFullAd() {
    if (!SwitchedOn()) {
        LogSwitchesOff();
        return false;
    }
    bool inFailureStep = false;
    try {
        if (!initCompleted) {
            LogInfo("[TzCrossSell] :: FullAdShow() :: FAILED :: Please call InitializeCrossSell() with your SKU first.");
            return false;
        }
        selectedCsApp = LoadCachedImageFromDisk();
        std::string reasons;
        if (!config) reasons += "Cross Sell Config not loaded, probably not downloaded yet.";
        if (!crossableCsApps) reasons += "No available ad to display. Priority list is empty for [ " + priorityKey + " ].";
        if (!selectedCsApp) reasons += "No available ad to display. Check Priority List in log.";
        if (reasons.empty()) {
            if (!cachedSprite) {
                if (LogEnabled())
                    eng::Log::Error("[TzCrossSell] :: FullAdShow() :: FAILED :: Error = this.cachedSprite is null, probably "
                                    "a bug, check code.");
                return false;
            }
            CsAppData& d = selectedCsApp->appData();
            // Counted before the rotation check, which has to see this show. A single app at 2 of
            // 3 goes to 3 and LimitReached, the check finds nothing left, and with a configured
            // limit of 3 it becomes ready again with a limit of 6.
            d.impressionCount += 1;
            if (d.impressionCount >= d.currentRotationLimit) d.status = CsAppStatus::LimitReached;
            PerformAdRotationCheck();
            if (TzCrossSellPrefabScript* view = prefabController.Get()) {
                view->SetAdImageSprite(cachedSprite);
                view->ShowAd();
            } else {
                eng::Log::Warning("[TzCrossSell] :: FullAdShow() :: no view to show the advert in");
            }
            if (onAdPopupDelegate) {
                LogInfo("<<<<< [CALLBACK TzCrossSell] OnCrossSellAdPopup() :: This is the CallBack when ad is open.");
                onAdPopupDelegate(d.sku);
            }
            LogInfo("[TzCrossSell] :: FullAdShow() :: Ad Available. Displaying App [ " + selectedCsApp->appConfig().sku +
                    " ]");
            // Comes after the status change above, so an app that has just reached its limit is
            // skipped and the picture of the one really due next is decoded.
            PrepareNextPicture();
            return true;
        }
        inFailureStep = true;
        if (TzKey::IsDevMode && LogEnabled())
            eng::Log::Info("[TzCrossSell] :: FullAdShow() :: Failed to display ads, reasons:\n" + reasons +
                           "\n[ Priority List ]=\n" + GetAppStatusSummary());
        StartResumeRoutine();
        return false;
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
        return !inFailureStep;
    }
}

void TzCrossSell::CrossButtonClicked() {
    if (!SwitchedOn()) {
        LogSwitchesOff();
        return;
    }
    // A second close (the view's two closing paths) has no app left to report.
    if (!selectedCsApp) return;
    if (onCrossButtonClickedDelegate) {
        LogInfo("<<<<< [CALLBACK TzCrossSell] OnCrossSellCrossButtonClicked() :: This is the CallBack when user clicked "
                "the cross button.");
        try {
            onCrossButtonClickedDelegate(selectedCsApp->appData().sku);
        } catch (const std::exception& e) {
            LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
            // Leaves selectedCsApp set when the callback throws, so a later close reports the app
            // again.
            return;
        }
    }
    selectedCsApp.reset();
}

// Unlike the cross, a tick keeps selectedCsApp, so the close that follows it can still be
// reported.
void TzCrossSell::TickButtonClicked() {
    if (!SwitchedOn()) {
        LogSwitchesOff();
        return;
    }
    if (!selectedCsApp) return;
    try {
        CsAppData& d = selectedCsApp->appData();
        const CsAppConfig& c = selectedCsApp->appConfig();
        d.clickCount += 1;
        // The package comes from a download; the bridge refuses anything but a package name.
        if (TzNativeHelper::IsPackageName(c.androidPackage)) {
            if (TzNativeHelper* native = TechMgr::NativeHelper()) native->OpenDeviceAppStore(c.itunesAppId, c.androidPackage);
        } else {
            eng::Log::Warning("[TzCrossSell] no store page for [ " + d.sku + " ]: not a package name: " +
                              eng::LogExcerpt(c.androidPackage));
        }
        if (onTickButtonClickedDelegate) {
            LogInfo("<<<<< [CALLBACK TzCrossSell] OnCrossSellTickButtonClicked() :: This is the CallBack when ad is "
                    "clicked.\n");
            onTickButtonClickedDelegate(d.sku);
        }
        // Runs after the callback, so an exception thrown there leaves the sku out of the clicked
        // list.
        SaveIsClickedYes(d.sku);
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
    }
}

bool TzCrossSell::IsClickedYes(const std::string& sku) const {
    if (!db) return false;
    // Compares whole pieces, case included; a plain text search would find ab inside abc.
    for (const std::string& piece : SplitCsList(db->clickedYesStrings, ','))
        if (piece == sku) return true;
    return false;
}

void TzCrossSell::SaveIsClickedYes(const std::string& sku) {
    // A sku already listed ends here, before the save, so the list holds each sku once.
    if (!db || IsClickedYes(sku)) return;
    // The empty case avoids a leading comma: the list grows from nothing to a, then to a,b.
    db->clickedYesStrings = db->clickedYesStrings.empty() ? sku : db->clickedYesStrings + "," + sku;
    SaveDb();
}

void TzCrossSell::_OnApplicationPause(bool pauseStatus) {
    // Only a return to the foreground goes on, and only after Init has finished.
    if (pauseStatus || !SwitchedOn() || !initCompleted) return;
    StartResumeRoutine();
}
