// Keeping the state current between adverts: the resume routine, the age of
// the configuration file, the install check that retires installed apps, the
// status summary and the debug-panel section.
#include "Technologies/TzCrossSell/TzCrossSell.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCrossSell/TzCrossSellCache.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzTechUtil.h"
#include "platform/xml/XmlNode.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/native/NativeHelper.h"
#include "platform/storage/Files.h"
#include "platform/web/Web.h"

#include <chrono>


// Brings the state up to date after a resume or a new remote config. Before init has completed, or
// while an earlier run is still waiting on a download, it does nothing beyond waiting one frame,
// so two runs never work on the records at once.
eng::Routine TzCrossSell::AppResumeRoutine() {
    if (!initCompleted || AppResumeCoroutineLock) {
        co_await eng::NextFrame();
        co_return;
    }
    AppResumeCoroutineLock = true;
    // Staging downloads the config whatever the age of the file; otherwise a fresh file leads to
    // the install check and picture pass alone.
    if (IsConfigTooOld() || environment == EnvironmentStaging)
        co_await DownloadConfig_MergeConfigAndDb_CheckInstall_DownloadImages();
    else
        co_await CheckInstall_DownloadImages();
    // Released only after the whole awaited chain has ended; until then further calls turn back at
    // the top.
    AppResumeCoroutineLock = false;
    co_await eng::NextFrame();
}

void TzCrossSell::StartResumeRoutine() { StartRoutine(AppResumeRoutine()); }

void TzCrossSell::TzCrossSell_OnRemoteConfigRefreshed(bool isNewVersion) {
    if (isNewVersion && TzKey::EnableAllTech) StartResumeRoutine();
}

// With a limit of 24, a file written at 10:00 is too old from 10:00 the next day, that minute
// included. A limit of zero or less, or no file with a readable write time, also counts as too old
// and leads to a download.
bool TzCrossSell::IsConfigTooOld() const {
    if (downloadConfigOnlyAfterXHours <= 0) return true;
    std::optional<eng::Files::TimePoint> written = eng::Files::LastWriteTime(TzCrossSellCache::ConfigFile);
    if (!written) return true;
    return eng::UtcClock::Now() >= *written + std::chrono::hours(downloadConfigOnlyAfterXHours);
}

bool TzCrossSell::IsAppInstalled(const std::string& iOSDeepLink, const std::string& androidPackage) {
    TzNativeHelper* native = TechMgr::NativeHelper();
    return native && native->DetectApp(iOSDeepLink, androidPackage);
}

// Runs the same detection as IsAppInstalled; the callers differ in the scheme they pass, here the
// one from deepLinkSchemeIOS9Index. Without a native helper both report false, so no app is
// retired.
bool TzCrossSell::IsAppInstalledIndex(const std::string& iOSDeepLinkDetect, const std::string& androidPackage) {
    TzNativeHelper* native = TechMgr::NativeHelper();
    return native && native->DetectApp(iOSDeepLinkDetect, androidPackage);
}

// The entry must be the element inside db->appData itself, not a copy: entries are told apart by
// address, and a copy would find its own original as another user of the file and keep it.
void TzCrossSell::DeletePictureOf(const CsAppData& data) {
    if (data.fullAdFilename.empty()) return;
    // Two apps whose addresses end alike share one file: it goes only when no other entry names it.
    for (const CsAppData& other : db->appData)
        if (&other != &data && other.fullAdFilename == data.fullAdFilename) return;
    TzCrossSellCache::DeletePicture(data.fullAdFilename);
}

// Marks crossable apps found on the device as Installed, drops their pictures and reports them.
// Entries already Installed are skipped, so an app is reported once and is not put back here if
// the player removes it later.
void TzCrossSell::CheckDeviceInstalledApps() {
    // Holds only the finds of this pass; it stays unset when nothing new turns up.
    newInstallCsApps.reset();
    if (!crossableCsApps) return;
    try {
        for (CsApp& app : *crossableCsApps) {
            CsAppData& d = app.appData();
            if (d.status == CsAppStatus::Installed) continue;
            const CsAppConfig& c = app.appConfig();
            // Either scheme is enough. The second lookup runs only when the first finds nothing.
            if (!IsAppInstalled(c.deepLinkScheme, c.androidPackage) &&
                !IsAppInstalledIndex(c.deepLinkSchemeIOS9Index, c.androidPackage))
                continue;
            d.status = CsAppStatus::Installed;
            // Has to come before the two clears, since the file is found through fullAdFilename.
            DeletePictureOf(d);
            d.fullAdFilename.clear();
            d.fullAdHash.clear();
            // Set before the copy is taken below, so the delegate sees whether the player had
            // opened this app's store page from an advert.
            app.IsClickedYes = IsClickedYes(c.sku);
            if (!newInstallCsApps) newInstallCsApps.emplace();
            newInstallCsApps->push_back(app);
        }
        // Runs on every pass that gets through the loop, with or without new installs, and before
        // the delegate is called.
        PerformAdRotationCheck();
        if (newInstallCsApps && !newInstallCsApps->empty()) {
            if (onAppInstalledDelegate) {
                LogInfo("<<<<< [CALLBACK TzCrossSell] OnCrossSellAppInstalled() :: Number of Apps Installed = " +
                        std::to_string(newInstallCsApps->size()));
                // The records are already updated at this point, so an exception from the delegate
                // is logged below and undoes nothing.
                onAppInstalledDelegate(*newInstallCsApps);
            }
            for (const CsApp& app : *newInstallCsApps)
                LogInfo("CrossSell App installed: [ " + app.appConfig().appTitle + " (" + app.appConfig().sku + ") ]\n");
        }
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
    }
}

// Builds a text with one line per app in priority order. Our own sku is left out, as are skus
// lacking a record or a config entry, and these are not counted. With three listed apps of which
// two are ReadyToServe, the heading reads "2 of 3 available apps".
std::string TzCrossSell::GetAppStatusSummary() const {
    try {
        if (!config) return "[TzCrossSell] 0 available app, config not found!";
        std::optional<std::vector<std::string>> priority = DetermineSkuPriorityFromConfig();
        if (!priority)
            return "[TzCrossSell] 0 available app, Priority not found or not available for this sku " + ourSku + "!";
        std::string lines;
        int listed = 0, ready = 0;
        for (const std::string& sku : *priority) {
            if (sku == ourSku) continue;
            std::optional<size_t> di = GetAppDataFromDb(sku);
            if (!di || !GetAppConfigFromConfig(sku)) continue;
            const CsAppData& d = db->appData[*di];
            ++listed;
            if (d.status == CsAppStatus::ReadyToServe) ++ready;
            // The figure after the slash is the impression total at which the allotment ends, not
            // its size: 12/15 means three more impressions.
            lines += "[" + std::to_string(listed) + "]: " + sku + " \t[" + CsAppStatusName(d.status) +
                     ", impression=" + std::to_string(d.impressionCount) + "/" +
                     std::to_string(d.currentRotationLimit) + "]";
            if (selectedCsApp && selectedCsApp->appConfig().sku == d.sku) lines += " <- CURRENTLY SHOWING THIS AD";
            lines += "\n";
        }
        return "[TzCrossSell] Ads Summary: " + std::to_string(ready) + " of " + std::to_string(listed) +
               " available apps. Priority:\n" + lines + "\n\n";
    } catch (const std::exception& e) {
        LogInfo(std::string("[TzCrossSell] Exception caught: ") + e.what());
        return {};
    }
}

// Looks for this very app on the device, using its own package name and the given scheme. Since
// the app is running, a miss points to its deep link or package settings.
void TzCrossSell::SelfDetectionTest(const std::string& scheme) {
    TzNativeHelper* native = TechMgr::NativeHelper();
    const std::string& package = TzKey::AndroidPackageName;
    TzBackdoor* b = TechMgr::Backdoor();
    if (native && native->DetectApp(scheme, package)) {
        LogInfo("========= > PackageName Found [ " + package + " ].\n");
        if (b) b->SetStatus("Android PackageName FOUND: " + package);
        return;
    }
    eng::Log::Error("========= > Deeplink Install Test :: Deeplink setup [ " + scheme + " ] FAILED. Please verify settings.");
    if (b) b->SetStatus("Deeplink FAILED. Scheme " + scheme + " not found in app.");
}

// Deletes the cache folder and, when a datastore is present, the stored record before Reset and
// Init, so that Init finds neither the old config file nor the old counters.
void TzCrossSell::ReInitialize() {
    if (eng::Files::FolderExists(TzCrossSellCache::Folder)) eng::Files::DeleteFolder(TzCrossSellCache::Folder);
    if (TzDatastore* store = TechMgr::Datastore()) store->__DeleteModelFromDisk<TzCrossSellDb>();
    Reset();
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("[TzCrossSell] Data Reset.");
    Init();
}

void TzCrossSell::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCrossSell ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("CrossSell Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddButton("Show CrossSell Ad", [this, b] {
        ShowFullAd();
        b->SetStatus("[TzCrossSell] Ad Popped up");
    });
    b->AddSpacing();
    b->AddButton("Download Staging Config", [this] { _DownloadStagingConfig(); });
    b->AddButton("Download Live Config", [this] { _DownloadLiveConfig(); });
    b->AddSpacing();
    b->AddButton("Copy CrossSell Config for Upload", [] {
        eng::XmlNode entry("csAppConfig");
        const std::pair<const char*, std::string> fields[] = {
            {"sku", TzKey::Sku},
            {"appTitle", TzKey::AppStoreTitle},
            {"shortAppTitle", TzKey::AppShortNameOnDevice},
            {"itunesAppId", TzKey::IOSAppID},
            {"androidPackage", TzKey::AndroidPackageName},
            {"deepLinkScheme", TzKey::DeepLinkScheme},
            {"deepLinkSchemeIOS9Index", TzKey::DeepLinkSchemeIOS9Index},
            {"impressionLimit", "10000"},
            {"rotationLimit", "5"},
            {"fullAdPortraitUrl", ""},
            {"fullAdPortraitHash", ""},
        };
        for (const auto& [name, value] : fields) entry.Add(eng::XmlNode(name, value));
        // The element two spaces in, its children four, ready to paste into the server's list.
        std::string text = "[TzCrossSell] Copy and Paste the following to TzServer Cross Sell Config\n" +
                           std::string(51, '=') + "\n\n";
        std::string xml = entry.Write(false);
        for (size_t start = 0, end; start < xml.size(); start = end + 1) {
            end = xml.find('\n', start);
            if (end == std::string::npos) end = xml.size();
            text += "  " + xml.substr(start, end - start) + "\n";
        }
        eng::Log::Info(text + "\n");
    });
    b->AddSpacing();
    b->AddButton("Print Priority Summary", [this] {
        eng::Log::Info("[ TzCrossSell Priority List ]\n" + GetAppStatusSummary() + "\n");
    });
    b->AddButton("Print Priority Config", [this] {
        // The merged list as it stands: each app's counters beside its entry.
        std::string xml;
        if (crossableCsApps) {
            eng::XmlNode list("ArrayOfCsApp");
            for (const CsApp& app : *crossableCsApps) {
                eng::XmlNode& item = list.Add(eng::XmlNode("CsApp"));
                ModelFieldsToXml(app.appData(), item.Add(eng::XmlNode("appData")));
                ModelFieldsToXml(app.appConfig(), item.Add(eng::XmlNode("appConfig")));
                item.Add(eng::XmlNode("IsClickedYes", app.IsClickedYes ? "true" : "false"));
            }
            xml = "\n" + list.Write(false);
        }
        eng::Log::Info("[ TzCrossSell Priority Config ]\n" + xml + "\n");
    });
    b->AddButton("Print Current CrossSell Config", [this] {
        std::string xml = config ? TzTechUtil::ConvertObjectToXmlString(*config, std::string("CrossSell Config"), false)
                                       .value_or("")
                                 : std::string();
        eng::Log::Info("[ TzCrossSell ] Current Config: serverApiPath=" + eng::Web::LogName(serverApiPath) +
                       "\n=============" + xml + "\n");
    });
    b->AddSpacing();
    b->AddButton("Test CrossSell App Installed Detection", [this] { SelfDetectionTest(TzKey::DeepLinkScheme); });
    b->AddButton("Test URL Schemes Dectect Index in ios", [this] { SelfDetectionTest(TzKey::DeepLinkSchemeIOS9Index); });
    b->AddButton("Open Deeplink in Browser", [] {
        eng::NativeHelper::OpenUrl(std::string(TzNativeHelper::kDeepLinkTestPage) +
                                   "?deeplink=" + eng::Web::UrlEncode(TzKey::DeepLinkScheme));
    });
    b->AddSpacing();
    b->AddSpacing();
    b->AddButton("Re-Initialize Data", [this] { ReInitialize(); });
}
