/*
 * Creates the service plugins, starts them in two rounds and then passes pauses and resumes on to
 * them. Init() adds all plugins before it initialises the first, so a starting plugin can already
 * reach the others through the static accessors, although later ones are not initialised yet. The
 * accessors and helpers share the static handles that Init() fills. Start-up goes through
 * InitPlugin(), which holds exceptions back; pause and resume go through Call(), which lets them
 * pass.
 */
#include "Technologies/TechMgr.h"

#include "Technologies/TzAd/TzAd.h"
#include "Technologies/TzAnalytics/TzAnalytics.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCloudData/TzCloudData.h"
#include "Technologies/TzCrashlytics/TzCrashlytics.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzFacebook/TzFacebook.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzGoogleAnalytics/TzGoogleAnalytics.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzPromotion/TzPromotion.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzTuner/TzTuner.h"
#include "core/GameMgr.h"
#include "platform/Log.h"

// The handles are static, so these accessors need no host object. Until Init() has filled a handle
// its accessor answers null, which is why callers test the result.
TzTuner* TechMgr::Tuner() { return _Tuner.Get(); }
TzDatastore* TechMgr::Datastore() { return _datastore.Get(); }
TzStats* TechMgr::Stats() { return _stats.Get(); }
TzRemote* TechMgr::Remote() { return _remote.Get(); }
TzAnalytics* TechMgr::Analytics() { return _analytics.Get(); }
TzGoogleAnalytics* TechMgr::Googleanalytics() { return _googleAnalytics.Get(); }
TzBackdoor* TechMgr::Backdoor() { return _backdoor.Get(); }
TzNativeHelper* TechMgr::NativeHelper() { return _nativeHelper.Get(); }
TzAd* TechMgr::Ad() { return _ad.Get(); }
TzCrashlytics* TechMgr::Crashlytics() { return _crashlytics.Get(); }
NTzCloudData::TzCloudData* TechMgr::CloudData() { return _cloudData.Get(); }
TzCrossSell* TechMgr::CrossSell() { return _crossSell.Get(); }
TzGeoip* TechMgr::Geoip() { return _geoip.Get(); }
TzPromotion* TechMgr::Promotion() { return _promotion.Get(); }
TzRateUs* TechMgr::RateUs() { return _rateUs.Get(); }
TzFacebook* TechMgr::Facebook() { return _facebook.Get(); }

// The result is a reference, so the fallback has to outlive the call. It is built on the first
// call, with the TzKey values of that moment.
const RemoteConfig& TechMgr::CurrentConfig() {
    static const RemoteConfig s_defaults;
    TzRemote* remote = Remote();
    return remote ? remote->Config() : s_defaults;
}

int TechMgr::AccumAppSeconds() {
    TzStats* stats = Stats();
    return stats ? stats->AccumAppTimeInSeconds() : 0;
}

// The template's body is in this source file, so code elsewhere cannot instantiate it for a new T.
// IsCorePlugin is set after AddComponent, so the plugin's constructor cannot read it yet.
template <class T>
T* TechMgr::AddPlugin(bool isCorePlugin) {
    eng::GameObject* go = gameObject()->world()->CreateObject(std::string("~") + T::ClassName, gameObject());
    T* plugin = go->AddComponent<T>();
    plugin->IsCorePlugin = isCorePlugin;
    Plugins.push_back(plugin);
    return plugin;
}

void TechMgr::Init() {
    // Must come before the plugins are created, because a constructor may already read TzKey: TzAd
    // copies its ad unit ids there.
    TzKey::SetPlatformValues();
    Plugins.clear();
    _Tuner = AddPlugin<TzTuner>(false);
    _datastore = AddPlugin<TzDatastore>(true);
    _stats = AddPlugin<TzStats>(true);
    _remote = AddPlugin<TzRemote>(true);
    _analytics = AddPlugin<TzAnalytics>(false);
    _googleAnalytics = AddPlugin<TzGoogleAnalytics>(false);
    _backdoor = AddPlugin<TzBackdoor>(true);
    _nativeHelper = AddPlugin<TzNativeHelper>(true);
    _ad = AddPlugin<TzAd>(false);
    _crashlytics = AddPlugin<TzCrashlytics>(false);
    _cloudData = AddPlugin<NTzCloudData::TzCloudData>(false);
    _crossSell = AddPlugin<TzCrossSell>(false);
    _geoip = AddPlugin<TzGeoip>(false);
    _promotion = AddPlugin<TzPromotion>(false);
    _rateUs = AddPlugin<TzRateUs>(false);
    _facebook = AddPlugin<TzFacebook>(false);

    // Log switch and initialisation plugin by plugin: a core plugin that starts
    // sees the plugins after it still with their default log switch.
    for (BasePlugin* p : Plugins) {
        p->LogEnabled(TzKey::EnableTechLogs);
        // This starts, in creation order, TzDatastore, TzStats, TzRemote, TzBackdoor and
        // TzNativeHelper.
        if (p->IsCorePlugin) InitPlugin(p);
    }

    // When this is off, the plugins below still exist and still receive pause and resume, but
    // Init() is not called on them here.
    if (TzKey::EnableAllTech) {
        if (TzKey::EnableTzAd()) InitPlugin(Ad());
        if (TzKey::EnableTzCloudData) InitPlugin(CloudData());
        if (TzKey::EnableTzCrossSell) InitPlugin(CrossSell());
        if (TzKey::EnableTzGeoip) InitPlugin(Geoip());
        if (TzKey::EnableTzPromotion) InitPlugin(Promotion());
        if (TzKey::EnableTzAnalytics) InitPlugin(Analytics());
        if (TzKey::EnableTzTuner) InitPlugin(Tuner());
        if (TzKey::EnableTzRateUs) InitPlugin(RateUs());
        if (TzKey::EnableTzFacebook) InitPlugin(Facebook());
        if (TzKey::EnableTzGoogleAnalytics) InitPlugin(Googleanalytics());
        if (TzKey::EnableTzCrashlytics) InitPlugin(Crashlytics());

        // TzRemote is a core plugin and has had its Init() above, so its configuration can be
        // asked at this point but not earlier.
        if (!TzKey::TzAdMediationSDKKey().empty() && Remote() && Remote()->Config().MediationSdkStartEnable) {
            if (MediationSdkInitialiser) MediationSdkInitialiser();
        }
    }

    if (TzBackdoor* b = Backdoor()) {
        b->SetKnobPosition(TzBackdoor::BackdoorKnobPosition::TopRight);
        b->SetKnobTextColor(eng::Color{0, 0, 0, 1});
        // Instance() creates a GameMgr if the world has none, and gives null once one has been
        // destroyed.
        if (GameMgr* mgr = Singleton<GameMgr>::Instance())
            b->onBackdoorAuthorizedDelegate.Add(mgr, [mgr] { mgr->OnBackdoorAuthorizedDelegate(); });
        b->onBackdoorAuthorizedDelegate.Add(this, [this] { TzBackdoor_PopulateBackdoorButtons(); });
    }
}

// A plugin whose Init() throws stays in Plugins, so it still gets pause and resume and its section
// in the debug panel.
void TechMgr::InitPlugin(BasePlugin* plugin) {
    if (!plugin) return;
    try {
        if (onPluginCall) onPluginCall("Init", *plugin);
        plugin->Init();
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Exception caught(") + plugin->PluginName() + "): " + e.what());
    } catch (...) {
        eng::Log::Error(std::string("Exception caught(") + plugin->PluginName() + "): unknown exception");
    }
}

void TechMgr::TzBackdoor_PopulateBackdoorButtons() {
    for (BasePlugin* p : Plugins) p->_RegisterBackdoor();
}

void TechMgr::Call(const char* op, BasePlugin* plugin, bool pauseStatus) {
    if (!plugin) return;
    if (onPluginCall) onPluginCall(op, *plugin);
    plugin->_OnApplicationPause(pauseStatus);
}

// Each of the sixteen plugins gets one call: three by name, eleven from the list in creation
// order, then TzAnalytics and finally TzDatastore, which so runs after anything the others still
// hand to it. A resume uses the same order, not the reverse.
void TechMgr::OnApplicationPause(bool pauseStatus) {
    const char* op = pauseStatus ? "Pause" : "Resume";
    Call(op, Stats(), pauseStatus);
    Call(op, CloudData(), pauseStatus);
    Call(op, NativeHelper(), pauseStatus);
    // The plugins called by name outside the loop. This list must match those calls: a plugin
    // missing here would be called twice, and one listed without its own call would be left out.
    const BasePlugin* apart[] = {Stats(), Analytics(), Datastore(), CloudData(), NativeHelper()};
    for (BasePlugin* p : Plugins)
        if (std::find(std::begin(apart), std::end(apart), p) == std::end(apart)) Call(op, p, pauseStatus);
    Call(op, Analytics(), pauseStatus);
    Call(op, Datastore(), pauseStatus);
}

void TechMgr::NotifyApplicationPause(bool pauseStatus) {
    if (TechMgr* host = Existing()) host->OnApplicationPause(pauseStatus);
}

// Does nothing until Init() has created the store.
void TechMgr::SaveAllNow() {
    if (TzDatastore* store = Datastore()) store->SaveAllModelsToDisk();
}
