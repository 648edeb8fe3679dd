// The network side: the configuration download from the SDK server and the
// picture pass, which fetches each crossable app's picture once per tag, checks
// it on a worker and keeps it only when it decodes within the caps, in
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

#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <span>
#include <vector>

// Posts the key and environment to the server and swaps in the parsed answer. On an empty server
// path, a failed request or a body that does not parse it returns early, and both the config in
// use and the file on disk stay as they were.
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
    // Replaced only after parsing has succeeded. The raw body goes to disk, and the file's write
    // time is what IsConfigTooOld measures, so after a failed download an outdated file still
    // counts as outdated.
    config = std::move(fresh);
    if (!eng::Files::CreateFolder(TzCrossSellCache::Folder) || !eng::Files::WriteText(TzCrossSellCache::ConfigFile, r.body))
        eng::Log::Error(std::string("[TzCrossSell] the downloaded config is in use but could not be written to ") +
                        TzCrossSellCache::ConfigFile);
    LogInfo("[TzCrossSell] :: Download Config from TzServer successful.\n");
    co_await eng::NextFrame();
}

// The merge runs even when the download failed and then works from the config at hand. The install
// check comes before the picture pass so that apps just marked Installed are not fetched.
eng::Routine TzCrossSell::DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages() {
    co_await DownloadAndLoadConfig();
    MergeDbAndConfig();
    CheckDeviceInstalledApps();
    co_await DownloadAdImagesIfNeeded();
    co_await eng::NextFrame();
}

// The shorter path for a config file that is still fresh: no config request and no merge, so the
// crossable list is used as it stands.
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
    // A merge during a wait may replace the list and move the record's
    // entries: the pass goes on with copies of the apps it started with and
    // finds each app's entry again after every wait.
    std::vector<CsAppConfig> apps;
    for (const CsApp& app : *crossableCsApps) apps.push_back(app.appConfig());
    for (const CsAppConfig& c : apps) {
        const std::string url = TzKey::IsPortrait ? c.fullAdPortraitUrl : c.fullAdLandscapeUrl;
        const std::string tag = TzKey::IsPortrait ? c.fullAdPortraitHash : c.fullAdLandscapeHash;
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
        const CsAppData* before = db ? FindData(c.sku) : nullptr;
        if (!before || before->fullAdHash == tag || before->status == CsAppStatus::Installed) continue;
        // The address and the name it gives come from a download: both are checked before any request.
        if (!TzCrossSellCache::IsWebAddress(url)) {
            eng::Log::Warning("[TzCrossSell] :: DownloadAdImagesIfNeeded() - [ " + c.sku +
                              " ] picture address is not http or https: " + eng::LogExcerpt(url));
            continue;
        }
        const std::string addressName = TzCrossSellCache::FileNameOf(url);
        const std::string fileName = TzCrossSellCache::PictureFileName(c.sku, url);
        if (!TzCrossSellCache::IsBareName(addressName) || addressName == TzCrossSellCache::ConfigFileName ||
            !TzCrossSellCache::IsBareName(fileName)) {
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
            // Checked once, here, off the main thread: only a picture that
            // decodes within the caps is written.
            // The job owns what it reads: a routine stopped meanwhile leaves it whole.
            auto shared = std::make_shared<const std::vector<std::uint8_t>>(r.body.begin(), r.body.end());
            const std::vector<std::uint8_t>& bytes = *shared;
            std::shared_future<DecodedPicture> checked = OnPictureWorker<DecodedPicture>([shared] {
                DecodedPicture out;
                out.picture = TzCrossSellCache::CheckPicture(*shared, out.error);
                return out;
            });
            co_await eng::WaitUntil([f = &checked] {
                return f->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
            const DecodedPicture result = checked.get();
            const std::shared_ptr<const eng::PixelImage>& picture = result.picture;
            const std::string& why = result.error;
            CsAppData* d = db ? FindData(c.sku) : nullptr;
            if (!d || d->status == CsAppStatus::Installed) continue;
            if (!picture) {
                RefusePicture(*d, why);
                continue;
            }
            // The folder's cap counts what the other pictures take.
            if (TzCrossSellCache::PictureBytes(fileName) + bytes.size() > TzCrossSellCache::MaxFolderBytes) {
                eng::Log::Warning("[TzCrossSell] the picture of [ " + eng::LogExcerpt(c.sku) + " ] is not kept: " +
                                  "the folder would hold more than " + std::to_string(TzCrossSellCache::MaxFolderBytes) +
                                  " bytes");
                continue;
            }
            if (!TzCrossSellCache::WritePicture(fileName, bytes)) {
                // Most likely a full disk: the other pictures would fail alike.
                std::chrono::seconds wait = store ? picture_retry::Failed(store->Prefs()) : std::chrono::seconds(0);
                eng::Log::Warning("[TzCrossSell] cannot write the picture " + fileName +
                                  "; the downloads wait " + std::to_string(wait.count()) + " s");
                break;
            }
            if (store) picture_retry::Succeeded(store->Prefs());
            // The entry's earlier picture under another name is of no use now.
            if (d->fullAdFilename != fileName) DeletePictureOf(*d);
            d->fullAdHash = tag;
            d->fullAdFilename = fileName;
            d->status = CsAppStatus::ReadyToServe;
            ++count;
            LogInfo("[TzCrossSell] Image [ " + eng::Web::LogName(url) + " ] downloaded successfully. File size = " +
                    std::to_string(std::lround(bytes.size() / 1024.0)) + " kb");
        } catch (const std::exception& e) {
            LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
        }
    }
    LogInfo("[TzCrossSell] :: Download Images rountine completed! Downloaded [ " + std::to_string(count) +
            " ] images.\n");
    PrepareNextPicture();
    co_await eng::NextFrame();
}

eng::Routine TzCrossSell::DebugDownloadRoutine() {
    co_await DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages();
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("Cross Sell Config Downloaded");
}

// The environment stays on staging after this download, which makes AppResumeRoutine choose the
// full config download until it is switched back.
void TzCrossSell::_DownloadStagingConfig() {
    environment = EnvironmentStaging;
    StartRoutine(DebugDownloadRoutine());
}

void TzCrossSell::_DownloadLiveConfig() {
    environment = EnvironmentLive;
    StartRoutine(DebugDownloadRoutine());
}
