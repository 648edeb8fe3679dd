#pragma once
// The host of the service layer. Init creates one plugin per service on a
// child object "~<class name>", in the fixed list order; sets every log switch
// from TzKey; initialises the core plugins as they come and then, under
// TzKey::EnableAllTech, the switched ones in their own order; prepares the
// debug panel. Afterwards it forwards every application pause and resume in
// its fixed order, the model store last.
#include "Technologies/BasePlugin.h"
#include "Technologies/Singleton.h"

#include <functional>
#include <string>
#include <vector>

class TzTuner;
class TzDatastore;
class TzStats;
class TzRemote;
class TzAnalytics;
class TzGoogleAnalytics;
class TzBackdoor;
class TzNativeHelper;
class TzAd;
class TzCrashlytics;
namespace NTzCloudData {
class TzCloudData;
}
class TzCrossSell;
class TzGeoip;
class TzPromotion;
class TzRateUs;
class RemoteConfig;
class TzFacebook;

class TechMgr final : public Singleton<TechMgr> {
public:
    static constexpr const char* ClassName = "TechMgr";
    static std::string EngineVersion() { return "10.7.5"; }
    static std::string EngineVersionString() { return "TzEngine-v" + EngineVersion(); }

    /// Every plugin, in creation order.
    std::vector<BasePlugin*> Plugins;

    /// Start-up of the service layer; once, from the game scene's root.
    void Init();
    template <class T>
    T* AddPlugin(bool isCorePlugin);
    /// Runs plugin->Init(); a failure is logged and start-up goes on.
    void InitPlugin(BasePlugin* plugin);
    /// The debug panel's first-build handler: every plugin's section, in list order.
    void TzBackdoor_PopulateBackdoorButtons();

    /// The application went to the background (true) or came back (false).
    /// The app calls it on every pause and resume, and with true before an orderly quit.
    void OnApplicationPause(bool pauseStatus);
    /// The same on the running host, if there is one (no host is created).
    static void NotifyApplicationPause(bool pauseStatus);
    /// Writes every cached record now (after a recorded result, at quit).
    static void SaveAllNow();

    /// Observes the host's calls into plugins ("Init", "Pause", "Resume"), just
    /// before each; an exception thrown from it on "Init" counts as the plugin's.
    std::function<void(const char* op, BasePlugin& plugin)> onPluginCall;
    /// The ad-mediation SDK's initialiser, set by the game's boot; none in a bare host.
    static inline std::function<void()> MediationSdkInitialiser;

    static TzTuner* Tuner();
    static TzDatastore* Datastore();
    static TzStats* Stats();
    static TzRemote* Remote();
    static TzAnalytics* Analytics();
    static TzGoogleAnalytics* Googleanalytics();
    static TzBackdoor* Backdoor();
    static TzNativeHelper* NativeHelper();
    static TzAd* Ad();
    static TzCrashlytics* Crashlytics();
    static NTzCloudData::TzCloudData* CloudData();
    static TzCrossSell* CrossSell();
    static TzGeoip* Geoip();
    static TzPromotion* Promotion();
    static TzRateUs* RateUs();
    static TzFacebook* Facebook();
    /// The current remote configuration; the built-in defaults while there is no remote plugin.
    static const RemoteConfig& CurrentConfig();
    /// Whole seconds of accumulated app time; 0 while there is no stats clock.
    static int AccumAppSeconds();

private:
    static inline eng::Handle<TzTuner> _Tuner;
    static inline eng::Handle<TzDatastore> _datastore;
    static inline eng::Handle<TzStats> _stats;
    static inline eng::Handle<TzRemote> _remote;
    static inline eng::Handle<TzAnalytics> _analytics;
    static inline eng::Handle<TzGoogleAnalytics> _googleAnalytics;
    static inline eng::Handle<TzBackdoor> _backdoor;
    static inline eng::Handle<TzNativeHelper> _nativeHelper;
    static inline eng::Handle<TzAd> _ad;
    static inline eng::Handle<TzCrashlytics> _crashlytics;
    static inline eng::Handle<NTzCloudData::TzCloudData> _cloudData;
    static inline eng::Handle<TzCrossSell> _crossSell;
    static inline eng::Handle<TzGeoip> _geoip;
    static inline eng::Handle<TzPromotion> _promotion;
    static inline eng::Handle<TzRateUs> _rateUs;
    static inline eng::Handle<TzFacebook> _facebook;

    void Call(const char* op, BasePlugin* plugin, bool pauseStatus);
};
