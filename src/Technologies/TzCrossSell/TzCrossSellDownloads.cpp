// The network side: the configuration download from the SDK server and the
// picture pass, which fetches each crossable app's picture once per tag into
// the cache folder, one request at a time in priority order.
#include "Technologies/TzCrossSell/TzCrossSell.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCrossSell/PictureRetry.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

#include <cmath>
#include <cstdint>
#include <span>

eng::Routine TzCrossSell::DownloadAndLoadConfig() {
    LogInfo("[TzCrossSell] :: DownloadAndLoadConfig () :: Downloading Config ... [ START ]");
    if (serverApiPath.empty()) {
        LogInfo("[TzCrossSell] :: DownloadAndLoadConfig () :: Downloading Config ... FAILED. ServerHost is null.");
        co_return;
    }
    const std::string url = serverApiPath + "/config";
    LogInfo("[TzCrossSell] Downloading config.\nURL=[ " + eng::Web::LogName(url) + " ]\n\n");
    // The key travels in a header only; the web layer never logs header values.
    eng::WebRequest req = eng::Web::PostForm(url, {{"key", CrossSellConfigKey}, {"environment", environment}},
                                             {{"api_key", TzKey::TzServerApiKey()}});
    co_await req.Wait();
    const eng::WebResult& r = req.Result();
    if (!r.IsOk()) {
        LogInfo("[TzCrossSell] :: DownloadAndLoadConfig - " + r.error);
        co_return;
    }
    std::shared_ptr<TzCrossSellConfig> fresh = DeserializeXmlToConfig(r.body);
    if (!fresh) {
        LogInfo("[TzCrossSell] :: DownloadAndLoadConfig() - Unable to deserialize cross sell config: \n\n" +
                eng::LogExcerpt(r.body, 200));
        co_return;
    }
    config = std::move(fresh);
    if (!eng::Files::CreateFolder(TzCrossSellCache::Folder) || !eng::Files::WriteText(TzCrossSellCache::ConfigFile, r.body))
        eng::Log::Error(std::string("[TzCrossSell] the downloaded config is in use but could not be written to ") +
                        TzCrossSellCache::ConfigFile);
    LogInfo("[TzCrossSell] :: Download Config from TzServer successful.\n");
    co_await eng::NextFrame();
}

eng::Routine TzCrossSell::DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages() {
    co_await DownloadAndLoadConfig();
    MergeDbAndConfig();
    CheckDeviceInstalledApps();
    co_await DownloadAdImagesIfNeeded();
    co_await eng::NextFrame();
}

eng::Routine TzCrossSell::CheckInstall_DownloadImages() {
    CheckDeviceInstalledApps();
    co_await DownloadAdImagesIfNeeded();
    co_await eng::NextFrame();
}

eng::Routine TzCrossSell::DownloadAdImagesIfNeeded() {
    if (!crossableCsApps || crossableCsApps->empty()) {
        LogInfo("[TzCrossSell] No priority found in config or Config is not downloaded yet.\nSkip Download Image "
                "routine.");
        co_return;
    }
    TzDatastore* store = TechMgr::Datastore();
    if (int64_t wait = store ? picture_retry::SecondsToWait(store->Prefs()) : 0; wait > 0) {
        LogInfo("[TzCrossSell] A picture could not be written lately; the downloads wait " + std::to_string(wait) +
                " s more.");
        co_return;
    }
    eng::Files::CreateFolder(TzCrossSellCache::Folder);
    int count = 0;
    // A merge during a wait may replace the list; the pass goes on with the apps it started with.
    const std::vector<CsApp> apps = *crossableCsApps;
    for (const CsApp& app : apps) {
        const CsAppConfig& c = app.appConfig();
        CsAppData& d = app.appData();
        const std::string& url = TzKey::IsPortrait ? c.fullAdPortraitUrl : c.fullAdLandscapeUrl;
        const std::string& tag = TzKey::IsPortrait ? c.fullAdPortraitHash : c.fullAdLandscapeHash;
        if (url.empty()) {
            LogInfo("[TzCrossSell] :: DownloadAdImagesIfNeeded() - imageUrl of [ " + c.sku +
                    " ] is empty in config.\nVerify TzServer cross sell config.");
            continue;
        }
        if (tag.empty()) {
            LogInfo("[TzCrossSell] :: DownloadAdImagesIfNeeded() - imageHash of [ " + c.sku +
                    " ] is empty in config.\nVerify TzServer cross sell config.");
            continue;
        }
        if (d.fullAdHash == tag) continue;
        if (d.status == CsAppStatus::Installed) continue;
        // The address and the name it gives come from a download: both are checked before any request.
        if (!TzCrossSellCache::IsWebAddress(url)) {
            eng::Log::Warning("[TzCrossSell] :: DownloadAdImagesIfNeeded() - [ " + c.sku +
                              " ] picture address is not http or https: " + eng::LogExcerpt(url));
            continue;
        }
        const std::string fileName = TzCrossSellCache::FileNameOf(url);
        if (!TzCrossSellCache::IsBareName(fileName) || fileName == TzCrossSellCache::ConfigFileName) {
            eng::Log::Warning("[TzCrossSell] :: DownloadAdImagesIfNeeded() - [ " + c.sku +
                              " ] picture address gives no usable file name: " + eng::LogExcerpt(url));
            continue;
        }
        LogInfo("[TzCrossSell] :: DownloadAdImagesIfNeeded () :: Downloading [ " + eng::Web::LogName(url) + " ]...");
        eng::WebRequest req = eng::Web::Get(url);
        co_await req.Wait();
        try {
            const eng::WebResult& r = req.Result();
            if (!r.IsOk()) {
                LogInfo("[TzCrossSell] :: DownloadAdImagesIfNeeded() - " + r.error);
                continue;
            }
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size());
            if (!TzCrossSellCache::WritePicture(fileName, bytes)) {
                // Most likely a full disk: the other pictures would fail alike.
                std::chrono::seconds wait = store ? picture_retry::Failed(store->Prefs()) : std::chrono::seconds(0);
                eng::Log::Warning("[TzCrossSell] cannot write the picture " + fileName +
                                  "; the downloads wait " + std::to_string(wait.count()) + " s");
                break;
            }
            if (store) picture_retry::Succeeded(store->Prefs());
            // Installed may have been set by an install check during the wait.
            if (d.status == CsAppStatus::Installed) continue;
            d.fullAdHash = tag;
            d.fullAdFilename = fileName;
            d.status = CsAppStatus::ReadyToServe;
            ++count;
            LogInfo("[TzCrossSell] Image [ " + eng::Web::LogName(url) + " ] downloaded successfully. File size = " +
                    std::to_string(std::lround(r.body.size() / 1024.0)) + " kb");
        } catch (const std::exception& e) {
            LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
        }
    }
    LogInfo("[TzCrossSell] :: Download Images rountine completed! Downloaded [ " + std::to_string(count) +
            " ] images.\n");
    co_await eng::NextFrame();
}

eng::Routine TzCrossSell::DebugDownloadRoutine() {
    co_await DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages();
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("Cross Sell Config Downloaded");
}

void TzCrossSell::_DownloadStagingConfig() {
    environment = EnvironmentStaging;
    StartRoutine(DebugDownloadRoutine());
}

void TzCrossSell::_DownloadLiveConfig() {
    environment = EnvironmentLive;
    StartRoutine(DebugDownloadRoutine());
}
