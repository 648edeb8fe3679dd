/*
 * Keeps one current configuration record in m_config and refreshes it from the server when the
 * stored file is old enough. The start path reads the file, or falls back to built-in defaults,
 * before any network work, so Config() has a usable record at once. Start and resume both go
 * through the same due check, which rests on the file's write time, while the panel buttons start
 * the routine directly. A stored file and a server reply pass through the same parser, so both are
 * held to the same limits. The routine replaces the record, writes the file, then calls the
 * subscribers, in that order.
 */
#include "Technologies/TzRemote/TzRemote.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/TzTechUtil.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/storage/Files.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

#include <chrono>

namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Fills numbered slots in argument order: "{0}-v{1}" with "live" and "7" gives "live-v7". Each
// occurrence of a slot is replaced, and a slot without an argument stays as text. The search
// resumes after the inserted text, so an argument that contains its own slot cannot loop forever.
// Text inserted early is still scanned for later slots, which is why free text such as XML or a
// reply excerpt goes last.
std::string Format(std::string text, std::initializer_list<std::string> args) {
    int i = 0;
    for (const std::string& a : args) {
        std::string slot = "{" + std::to_string(i++) + "}";
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + a.size()))
            text.replace(at, slot.size(), a);
    }
    return text;
}

const char* kInitFirst = "[TzRemote] :: Please call TechMgr.Remote.init() first before using.";

} // namespace

// Once a record is set, the reference points into m_config, so a later download changes the values
// seen through it; copy what must stay the same across frames. A reference taken before Init
// points to the static defaults and does not follow later records.
const RemoteConfig& TzRemote::Config() const {
    static const RemoteConfig s_defaults;
    return m_config ? *m_config : s_defaults;
}

// The order matters: the key is set before loading because the loader logs it, the interval comes
// from the loaded record, and the completed flag must be up before the last call, which refuses to
// start without it. In dev mode the interval is 0 hours, so a file written at or before the
// present moment is due at each check.
void TzRemote::Init() {
    m_key = TzKey::TzRemoteSku;
    m_initCompleted = false;
    m_serverApiPath = TzKey::TzRemoteServerPath;
    m_config = LoadLocalOrDefaults();
    // Read once: a downloaded change of the interval counts from the next start.
    m_downloadConfigOnlyAfterXHours = TzKey::IsDevMode ? 0 : m_config->TzRemoteConfigRefreshRateInHours;
    m_initCompleted = true;
    DownloadLiveConfigIfNeeded();
}

// Has three outcomes: a record, none with `error` filled when parsing throws, and none with
// `error` untouched when there was no text at all. Limit() corrects the record in place and lists
// what it changed, so a value out of range costs a warning and not the whole document.
std::optional<RemoteConfig> TzRemote::DeserializeXmlToObject(const std::optional<std::string>& text,
                                                           std::string* error) {
    if (!text) return std::nullopt;
    try {
        RemoteConfig config = ModelFromXmlText<RemoteConfig>(*text);
        std::vector<std::string> changes;
        config.Limit(changes);
        if (!changes.empty()) {
            std::string line = "[TzRemote] :: DeserializeXmlToObject() - values held to their limits:";
            for (const std::string& c : changes) line += " " + c + ";";
            eng::Log::Warning(eng::CutUtf8(line, 300));
        }
        return config;
    } catch (const std::exception& e) {
        // The caller logs once, with a short excerpt: a reply may be megabytes of anything.
        if (error) *error = eng::CutUtf8(e.what(), 200);
        return std::nullopt;
    }
}

RemoteConfig TzRemote::LoadLocalOrDefaults() {
    // A file that does not read stays on disk with its time: it still decides the refresh age.
    if (eng::Files::FileExists(ConfigFile)) {
        std::optional<std::string> text = eng::Files::ReadText(ConfigFile);
        std::string error;
        if (std::optional<RemoteConfig> stored = DeserializeXmlToObject(text, &error)) return *stored;
        // Text that was read but did not parse is logged here; when ReadText gives nothing there
        // is no excerpt to show, and the defaults are taken without this line.
        if (text)
            eng::Log::Error("[TzRemote] :: DeserializeXmlToObject() - exception: " + eng::EscapeInvalidUtf8(error) +
                            "; the stored copy is " + eng::LogExcerpt(*text));
    }
    RemoteConfig defaults;
    LogInfo(Format("[TzRemote] :: Config not downloaded yet.\nSKU: [ {0} ], VERSION: [ {1}-v{2} ], InReview=[ ",
                   {m_key, defaults.ConfigSource, std::to_string(defaults.ConfigVersion)}) +
            TrueFalse(defaults.InReview()) + " ]\n\n");
    return defaults;
}

// The age limit is inclusive: with an interval of 4 hours, a file written at 10:00 is fresh at
// 13:59 and due from 14:00. Since the age is the file's own, it carries over restarts.
bool TzRemote::IsDownloadDue() const {
    std::optional<eng::Files::TimePoint> written = eng::Files::LastWriteTime(ConfigFile);
    if (!written) return true;
    eng::UtcClock::TimePoint now = eng::UtcClock::Now();
    // A file dated in the future (a clock set back) would otherwise stay fresh until that date.
    if (*written > now) return true;
    return now >= *written + std::chrono::hours(m_downloadConfigOnlyAfterXHours);
}

bool TzRemote::DownloadLiveConfigIfNeeded() {
    try {
        if (!TzKey::EnableAllTech) return false;
        if (!m_initCompleted) {
            eng::Log::Warning(kInitFirst);
            return false;
        }
        if (!IsDownloadDue()) return false;
        StartRoutine("DownloadAndLoadConfig", DownloadAndLoadConfig(ConfigSourceLive));
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[TzRemote] :: Exception caught: ") + e.what());
        return false;
    }
}

void TzRemote::_OnApplicationPause(bool pauseStatus) {
    if (pauseStatus || TzPlatform::IsEditor) return;
    DownloadLiveConfigIfNeeded();
}

// `environment` is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle by the time it is used.
eng::Routine TzRemote::DownloadAndLoadConfig(std::string environment) {
    if (m_isDownloading) co_return;
    m_isDownloading = true;
    if (m_serverApiPath.empty()) LogInfo("[TzRemote] :: Downloading Config ... FAILED. ServerHost is null.");

    // The key travels in a header only; the web layer never logs header values.
    eng::WebRequest req = eng::Web::PostForm(m_serverApiPath + "/config",
                                             {{"key", RemoteConfigKeyPrefix + m_key}, {"environment", environment}},
                                             {{"api_key", TzKey::TzServerApiKey()}});
    co_await req.Wait();
    m_isDownloading = false;

    try {
        const eng::WebResult& r = req.Result();
        bool success = true;
        // An error page is never a configuration, whatever its body says.
        if (!r.IsOk() || r.status < 200 || r.status > 299) {
            success = false;
            // Transport and HTTP failures are logged only while the plugin's log is on, unlike the
            // two failures below, which are logged regardless.
            if (LogEnabled())
                eng::Log::Warning("[TzRemote] :: DownloadAndLoadConfig() :: Download Failed :: " +
                                  (r.IsOk() ? "HTTP " + std::to_string(r.status) : r.error));
        }
        // Such a text arrives with a success status, so the check above lets it through; catching
        // it here gives a message naming the key instead of a parse error.
        if (success && r.body.starts_with("Error:")) {
            success = false;
            eng::Log::Warning(Format("[TzRemote] :: DownloadAndLoadConfig() :: Download Failed :: Remote Config with "
                                     "Key [ {0} ] not found in TzServer. Error message=[ {1} ]",
                                     {m_key, eng::LogExcerpt(r.body)}));
        }
        std::optional<RemoteConfig> fresh;
        if (success) {
            std::string error;
            fresh = DeserializeXmlToObject(r.body, &error);
            if (!fresh) {
                success = false;
                eng::Log::Warning("[TzRemote] :: DownloadAndLoadConfig() :: Download Failed :: Unable to deserialize "
                                  "remote config (" + eng::EscapeInvalidUtf8(error) + "), " + eng::LogExcerpt(r.body));
            }
        }
        if (success) {
            // Must be worked out before m_config is overwritten below. New means different, not
            // higher: going from live-v5 to live-v4 counts as new, live-v5 to live-v5 does not,
            // and replacing a "local" record counts whatever the version.
            bool isNewVersion = false;
            if (m_config)
                isNewVersion = m_config->ConfigSource == ConfigSourceLocal ||
                               m_config->ConfigVersion != fresh->ConfigVersion ||
                               m_config->ConfigSource != fresh->ConfigSource;
            m_config = *fresh;
            // The reply as received, byte for byte: never a rewritten form. One
            // held to its limits is stored too: reading it holds it to them again.
            bool stored = eng::Files::CreateFolder(ConfigFolder) && eng::Files::WriteText(ConfigFile, r.body);
            // When the write fails the new record stays in use for this run, but the subscribers
            // are not called.
            if (!stored) {
                eng::Log::Error("[TzRemote] :: DownloadAndLoadConfig() :: the downloaded config is current but could "
                                "not be written to " + std::string(ConfigFile));
            } else if (onRemoteConfigRefreshedDelegate) {
                if (isNewVersion)
                    LogInfo(Format("<<<<< [CALLBACK TzRemote] OnRemoteConfigRefreshed :: New Version Available:\n"
                                   "TechMgr.Remote.configSource=[ {0}-v{1} ], inReview=[ {2} ]\n\n",
                                   {m_config->ConfigSource, std::to_string(m_config->ConfigVersion),
                                    TrueFalse(m_config->InReview())}));
                else
                    LogInfo("<<<<< [CALLBACK TzRemote] OnRemoteConfigRefreshed :: No new config version.\n");
                onRemoteConfigRefreshedDelegate.Invoke(isNewVersion);
            }
        }
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[TzRemote] :: Exception caught: ") + e.what());
    }
    m_isDownloading = false;
    co_await eng::NextFrame();
}

// Puts the built-in defaults in force and leaves the stored file alone, so the next Init reads
// that file again if it is still there.
void TzRemote::LoadLocal() {
    try {
        m_config = RemoteConfig();
        LogInfo(Format("[TzRemote] :: Local Remote Config read from disk: Version: [ {0}-v{1} ], InReview=[ ",
                       {m_config->ConfigSource, std::to_string(m_config->ConfigVersion)}) +
                TrueFalse(m_config->InReview()) + " ]\n");
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[TzRemote] :: Exception caught: ") + e.what());
    }
}

// The panel is looked up after the wait, not before it, so a panel that is null by then only loses
// the status text.
eng::Routine TzRemote::DownloadFromPanel(std::string environment) {
    co_await DownloadAndLoadConfig(std::move(environment));
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("[TzRemote] :: Config downloaded.");
}

void TzRemote::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzRemoteConfig ]");
    // The button handlers hold raw pointers to this plugin and to the panel, so both must live as
    // long as the buttons can be pressed.
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("Remote Log Enabled = ") + TrueFalse(LogEnabled()));
    });
    b->AddButton("Load Local", [this, b] {
        LoadLocal();
        b->SetStatus("Config loaded from disk.");
    });
    // The panel's downloads skip the refresh age and the switches.
    for (const char* env : {ConfigSourceStaging, ConfigSourceLive}) {
        // The label test compares pointers, not text. It works because the list is built from the
        // same constants; an entry with equal text from elsewhere could be labelled "Staging". The
        // captured pointer stays valid since it refers to a string literal.
        b->AddButton(std::string("Download ") + (env == ConfigSourceLive ? "Live" : "Staging"), [this, env] {
            if (!m_initCompleted) {
                eng::Log::Warning(kInitFirst);
                return;
            }
            StartRoutine("DownloadFromPanel", DownloadFromPanel(env));
        });
    }
    b->AddSpacing();
    b->AddButton("Copy Remote Config for Upload", [b] {
        // Exports a newly built default record, not the current one, so what is printed is the
        // configuration compiled into this build.
        std::string xml = TzTechUtil::ConvertObjectToXmlString(RemoteConfig(), std::nullopt, false).value_or("");
        eng::Log::Info(Format("[TzRemote] Copy and Paste following Remote Config XML to TzServer AddConfig:\n"
                              "==================================\n{0}\n\n==================================\n\n",
                              {xml}));
        b->SetStatus("Copy and Paste to TzServer.");
    });
    b->AddButton("Print Current Remote Config", [this, b] {
        const RemoteConfig& c = Config();
        std::string xml = TzTechUtil::ConvertObjectToXmlString(c, std::nullopt, false).value_or("");
        eng::Log::Info(Format("[TzRemote] :: Current Config: server=[ {0} ], version=[ {1}-{2} ], inReview=[ {3} ]\n"
                              "CONFIG FROM [ {1} ]:{4}",
                              {m_serverApiPath, c.ConfigSource, std::to_string(c.ConfigVersion),
                               TrueFalse(c.InReview()), xml}));
        b->SetStatus("See log for remote config.");
    });
    b->AddSpacing();
    b->AddButton("Reset Data", [this, b] {
        // With the folder gone the stored copy counts as missing, so the next start or resume
        // check finds a download due whatever the interval.
        if (eng::Files::FolderExists(ConfigFolder)) eng::Files::DeleteFolder(ConfigFolder);
        LoadLocal();
        LogInfo("[TzRemote] :: ClearData() :: Completed!");
        b->SetStatus("TzRemote Data Reset!");
    });
    b->AddSpacing();
}
