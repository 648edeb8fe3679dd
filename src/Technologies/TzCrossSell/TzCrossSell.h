#pragma once
// The cross-promotion plugin: full-screen adverts for the maker's other apps.
// A configuration from the SDK server lists the apps and the priority lists;
// the record keeps per-app counters. Both are merged into the ordered list of
// crossable apps; ShowFullAd shows the first ready one and counts the
// impression, and the view reports the player's answer.
//
//   TzCrossSell.cpp           start-up, merge, priority, rotation, showing, answers
//   TzCrossSellDownloads.cpp  the configuration download and the picture pass
//   TzCrossSellUpkeep.cpp     the resume routine, the install check, the debug section
#include "Technologies/BasePlugin.h"
#include "Technologies/TzCrossSell/CsApp.h"
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "Technologies/TzCrossSell/TzCrossSellDb.h"
#include "platform/JobQueue.h"
#include "platform/anim/Routine.h"
#include "platform/render/PixelImage.h"
#include "platform/scene/GameObject.h"

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TzCrossSellPrefabScript;

class TzCrossSell final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzCrossSell";
    static constexpr const char* EnvironmentLive = "live";
    static constexpr const char* EnvironmentStaging = "staging";
    /// The view's template under assets/scenes/.
    static constexpr const char* PrefabName = "templates/crosssell/TzCrossSellAdPrefab";
    /// The legacy preferences entry of the clicked list, read once by the migration.
    static constexpr const char* LegacyClickedKey = "TzCrossSell_isClickedYes";

    using OnAdPopupDelegate = std::function<void(const std::string& sku)>;
    using OnCrossButtonClickedDelegate = std::function<void(const std::string& sku)>;
    using OnTickButtonClickedDelegate = std::function<void(const std::string& sku)>;
    using OnAppInstalledDelegate = std::function<void(const std::vector<CsApp>& newInstalledCsApps)>;

    std::string CrossSellConfigKey = "cross_sell";
    std::string DefaultPriorityKeyword = "*";
    std::string ourSku;
    std::string priorityKey;
    /// The configuration in use; null until a file was read or a download parsed.
    std::shared_ptr<TzCrossSellConfig> config;
    /// The model store's cached record.
    std::shared_ptr<TzCrossSellDb> db;
    /// The merged apps in priority order; none without configuration or priority list.
    std::optional<std::vector<CsApp>> crossableCsApps;
    /// The app of the last shown advert; cleared by the close button.
    std::optional<CsApp> selectedCsApp;
    bool initCompleted = false;
    std::shared_ptr<const eng::PixelImage> cachedSprite;
    /// sku + picture tag of cachedSprite
    std::optional<std::string> cachedSpriteHash;
    std::string serverApiPath;
    std::string environment = EnvironmentLive;
    int downloadConfigOnlyAfterXHours = 4;
    eng::Handle<eng::GameObject> prefab;
    eng::Handle<TzCrossSellPrefabScript> prefabController;
    /// Apps found installed by the last install check; none when none.
    std::optional<std::vector<CsApp>> newInstallCsApps;
    /// Set while a resume routine runs.
    bool AppResumeCoroutineLock = false;

    OnAdPopupDelegate onAdPopupDelegate;
    OnCrossButtonClickedDelegate onCrossButtonClickedDelegate;
    OnTickButtonClickedDelegate onTickButtonClickedDelegate;
    OnAppInstalledDelegate onAppInstalledDelegate;

    void Init() override;
    /// On resume, switched on and initialised: the resume routine.
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();

    /// Shows the first ready app's advert; true when one is on screen.
    bool ShowFullAd();
    /// The view's close button.
    void CrossButtonClicked();
    /// The view's open button: counts the click and opens the store page.
    void TickButtonClicked();

    /// TzCrossSellConfig::PriorityListFor.
    static std::optional<std::vector<std::string>> PriorityListFor(const std::vector<std::string>& crossPriorities,
                                                                   std::string_view key);

    // ---- Downloads (TzCrossSellDownloads.cpp) ----------------------------------
    eng::Routine DownloadAndLoadConfig();
    eng::Routine DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages();
    eng::Routine CheckInstall_DownloadImages();
    eng::Routine DownloadAdImagesIfNeeded();
    void _DownloadStagingConfig();
    void _DownloadLiveConfig();

    // ---- Upkeep (TzCrossSellUpkeep.cpp) ------------------------------------------
    /// Config or picture work after start-up, resume, a new remote configuration or a failed show.
    eng::Routine AppResumeRoutine();
    /// Starts the resume routine on this object.
    void StartResumeRoutine();
    void TzCrossSell_OnRemoteConfigRefreshed(bool isNewVersion);
    bool IsConfigTooOld() const;
    void CheckDeviceInstalledApps();
    bool IsAppInstalled(const std::string& iOSDeepLink, const std::string& androidPackage);
    bool IsAppInstalledIndex(const std::string& iOSDeepLinkDetect, const std::string& androidPackage);
    std::string GetAppStatusSummary() const;

    /// Whether the sku's store page was ever opened from an advert.
    bool IsClickedYes(const std::string& sku) const;
    /// The merge: the priority list joined with the record, then the rotation check.
    void MergeDbAndConfig();

private:
    /// A picture read and checked on a worker thread.
    struct DecodedPicture {
        std::shared_ptr<const eng::PixelImage> picture;
        std::string error;
        /// The file could not be read (a refused picture is not that).
        bool unreadable = false;
    };
    struct PreparedPicture {
        /// sku + picture tag, as cachedSpriteHash
        std::string hash;
        std::shared_future<DecodedPicture> done;
    };
    /// Reads and checks the picture on a worker; logs nothing there.
    static std::shared_future<DecodedPicture> DecodeOnWorker(const std::string& fileName);
    /// Runs `work` on the pictures' strand of the application's job queue. A
    /// queue stopped before it ran leaves the future broken (std::future_error).
    template <class T, class F>
    static std::shared_future<T> OnPictureWorker(F work) {
        auto done = std::make_shared<std::promise<T>>();
        std::shared_future<T> future = done->get_future().share();
        PictureStrand().Post([done, work = std::move(work)] {
            try {
                done->set_value(work());
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        });
        return future;
    }
    static eng::JobStrand& PictureStrand();
    /// Starts decoding the picture the next show will take, unless it is cached or under way.
    void PrepareNextPicture();
    /// The picture of `d`: the prepared one when it is that, else decoded now on the worker.
    DecodedPicture TakePicture(const CsAppData& d, const std::string& hash);
    /// A picture that failed its check is not kept: its file goes and the app waits for another.
    void RefusePicture(CsAppData& d, const std::string& why);
    /// The record's entry for the sku (ignoring case); null when none.
    CsAppData* FindData(const std::string& sku) const;
    /// Drops the entries of apps the configuration no longer lists, and every
    /// picture file no entry names.
    void PruneRecord();

    void Reset();
    void LoadDb();
    void LoadConfig();
    std::shared_ptr<TzCrossSellConfig> DeserializeXmlToConfig(const std::optional<std::string>& xmlStr) const;
    std::optional<std::vector<std::string>> DetermineSkuPriorityFromConfig() const;
    std::optional<size_t> GetAppConfigFromConfig(const std::string& sku) const;
    std::optional<size_t> GetAppDataFromDb(const std::string& sku) const;
    void PerformAdRotationCheck();
    std::optional<CsApp> LoadCachedImageFromDisk();
    void SaveIsClickedYes(const std::string& sku);
    void CreateView();
    void SaveDb();
    /// Deletes an installed app's picture unless another entry still names the file.
    void DeletePictureOf(const CsAppData& data);
    void SelfDetectionTest(const std::string& scheme);
    void ReInitialize();
    eng::Routine DebugDownloadRoutine();
    void LogSwitchesOff() const;

    std::optional<PreparedPicture> m_prepared;
};
