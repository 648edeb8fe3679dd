#include "Technologies/TzAnalytics/TzAnalytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/AnalyticsUploadJson.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzTechUtil.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/text/OutsideText.h"
#include "platform/web/Web.h"

#include <chrono>

namespace {

using namespace std::chrono;

const char* kGateSwitches =
    "[TzAnalytics].PostDataToServer: failed, please check the following settings:\nTzKey.EnableAllTech = true "
    "\nTzKey.EnableTzAnalytics = true \nRemoteConfig.TzAnalyticsIOSEnableVersion = \"{\"+TzKey.IOSAppVersion+\"}\" "
    "OR \nRemoteConfig.TzAnalyticsAndroidEnableVersion = \"{\"+TzKey.AndroidAppVersion+\"}\" "
    "\nRemoteConfig.TzAnalyticsEnable = true";
const char* kGateSize = "[TzAnalytics].PostDataToServer: failed, isOverSize";
const char* kGateBusy =
    "[TzAnalytics].PostDataToServer: failed, We are currently posting data. Cannot post data simultaneously.";
const char* kGateSample = "[TzAnalytics].PostDataToServer: failed , The user isn't the sampling user";
const char* kGateInterval = "[TzAnalytics].PostDataToServer: failed , the post data to server is in colddown";

// The cast cuts the fraction of a second: 12.9 s becomes 12 s.
ModelTime NowToTheSecond() { return time_point_cast<seconds>(eng::UtcClock::Now()); }

// Returns a reference, so the fallback is a static that outlives the call. Without the remote
// plugin the gates work on the default settings.
const RemoteConfig& Config() {
    static const RemoteConfig s_defaults;
    TzRemote* remote = TechMgr::Remote();
    return remote ? remote->Config() : s_defaults;
}

// Without the stats plugin this stays 0, and then the interval gate refuses for any interval above
// 0.
int AccumAppSeconds() {
    TzStats* stats = TechMgr::Stats();
    return stats ? stats->AccumAppTimeInSeconds() : 0;
}

void SaveRecord() {
    if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<AnalyticsAutoDB>();
}

} // namespace

bool TzAnalytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzAnalytics; }

// Routines end before the members they use: the upload's own end runs here.
TzAnalytics::~TzAnalytics() { StopAllRoutines(); }

// The record is set up before the switches are tested, so m_autoDb is filled even when Init stops
// early. m_isInit then stays false, which is what holds back the pause handler and the upload.
void TzAnalytics::Init() {
    if (TzDatastore* store = TechMgr::Datastore()) m_autoDb = store->GetModel<AnalyticsAutoDB>();
    if (!m_autoDb) m_autoDb = std::make_shared<AnalyticsAutoDB>();
    m_db = AnalyticsDB();
    if (!SwitchedOn()) {
        LogInfo("[TzAnalytics].Init(): failed, please check the following settings:\nTzKey.EnableAllTech = true "
                "\nTzKey.EnableTzAnalytics = true");
        return;
    }
    if (TzStats* stats = TechMgr::Stats())
        stats->onEverySecondDelegate = [this](int appTimeInSecond) { OnEverySecondDelegate(appTimeInSecond); };
    // The survey's guard and answer live in this record.
    std::weak_ptr<AnalyticsAutoDB> record = m_autoDb;
    // Holds the record weakly, so the callback does not keep it alive and gives null once it is
    // gone. The lock ends with the call, so a caller must test the pointer and not store it.
    TzNativeHelper::ViralSurveyScore = [record]() -> int* {
        std::shared_ptr<AnalyticsAutoDB> r = record.lock();
        return r ? &r->viralSurveyScore : nullptr;
    };
    m_isInit = true;
}

void TzAnalytics::OnEverySecondDelegate(int appTimeInSecond) {
    (void)appTimeInSecond;
    // Counts calls and ignores the argument, so a session's length is the number of ticks
    // received, not its end time minus its start time.
    if (m_autoDb) m_autoDb->currentSessionTimeInSecs += 1;
}

// ---- Sessions -----------------------------------------------------------------

void TzAnalytics::_OnApplicationPause(bool pauseStatus) {
    if (!m_isInit) return;
    isAppPaused = pauseStatus;
    const ModelTime now = NowToTheSecond();
    if (pauseStatus) {
        // This time has two later uses: the resume measures the absence from it, and CloseSession
        // writes it as the end of the session.
        m_autoDb->lastAppPausedAt = now;
        // Measures the interval gate from zero again. With 200 accumulated seconds and an interval
        // of 60, an upload that ended at second 180 would block until 240; after the reset 200 is
        // past 60 and the gate opens.
        lastPostDataInAccumSecond = 0;
        PostDataToServerIfOk();
        return;
    }
    const auto away = duration_cast<minutes>(now - m_autoDb->lastAppPausedAt).count();
    // The cast drops part minutes, so 30 min 59 s counts as 30 and the old session simply goes on,
    // while 31 min closes it.
    if (away <= minSessionGapInMinutes) return;
    CloseSession(now);
    SaveRecord();
    PostDataToServerIfOk();
}

// Turns the open session into a stored row and starts the next one at the given time. The old
// session ended at the pause, so the time away belongs to neither. The record is used without a
// null test; the caller's m_isInit check covers that.
void TzAnalytics::CloseSession(ModelTime now) {
    AnalyticsAutoDB& a = *m_autoDb;
    // Minutes between the end of the previous row and the start of this session: an end at 10:00
    // and a start at 10:45 give 45. The first session has no earlier row and keeps 0.
    int gap = 0;
    if (a.numOfSessions >= 1 && !a.sessions.empty())
        gap = static_cast<int>(duration_cast<minutes>(a.currentSessionStartAt - a.sessions.back().sessionEndsAtDT).count());
    AnalyticsAutoDB::Session row;
    // Numbers start at 1 and come from the counter, which goes up only at the end of this method:
    // with 4 sessions counted, this row is number 5.
    row.index = a.numOfSessions + 1;
    row.sessionStartsAtDT = a.currentSessionStartAt;
    row.sessionEndsAtDT = a.lastAppPausedAt;
    row.sessionStartsAt = SortableTime(row.sessionStartsAtDT);
    row.sessionEndsAt = SortableTime(row.sessionEndsAtDT);
    row.sessionLengthInSecs = a.currentSessionTimeInSecs;
    row.sessionGapInMinutes = gap;
    a.AddSession(std::move(row));
    // Reset only after the row has taken the old length and start time.
    a.currentSessionTimeInSecs = 0;
    a.currentSessionStartAt = now;
    a.numOfSessions += 1;
}

// ---- Events -------------------------------------------------------------------

bool TzAnalytics::isOverSize() const {
    // The limit itself still passes: 1500 sessions and 500 events make 2000 and are accepted, one
    // more is not. A missing record gives false, so callers test for it separately.
    return m_autoDb && m_autoDb->numOfSessions + m_autoDb->numOfEvents > MaxSessionsPlusEvents;
}

bool TzAnalytics::MayLog(const char* operation) const {
    if (!SwitchedOn() || !m_autoDb) {
        LogInfo(std::string("[TzAnalytics].") + operation + ": TzKey or Remote not enable");
        return false;
    }
    if (isOverSize()) {
        LogInfo(std::string("[TzAnalytics].") + operation + ": isOverSize");
        return false;
    }
    return true;
}

void TzAnalytics::LogEvent(const std::string& eventName, const std::vector<AnalyticsAutoDB::Event::Value>& values) {
    if (!MayLog("LogEvent")) return;
    LogInfo("[TzAnalytics].LogEvent: called.");
    // The number comes from the counter before it is raised, so the first event is 1.
    m_autoDb->events.emplace_back(m_autoDb->numOfEvents + 1, eventName, values);
    m_autoDb->numOfEvents += 1;
    SaveRecord();
}

void TzAnalytics::LogEventOnce(const std::string& uniqueEventName,
                               const std::vector<AnalyticsAutoDB::Event::Value>& values) {
    // LogEvent makes the same test again, but it is needed here first: otherwise a refused event
    // would leave its name in the list and could not be logged later.
    if (!MayLog("LogEventOnce")) return;
    std::vector<std::string>& seen = m_autoDb->uniqueEventNameLog;
    if (std::find(seen.begin(), seen.end(), uniqueEventName) != seen.end()) {
        LogInfo("[TzAnalytics].LogEventOnce: Event exist.");
        return;
    }
    LogInfo("[TzAnalytics].LogEventOnce: called.");
    // Added before the call because LogEvent saves the record, which puts the name and its event
    // on disk together.
    seen.push_back(uniqueEventName);
    LogEvent(uniqueEventName, values);
}

void TzAnalytics::LogHighestStageOrderPassed(int stageOrder) {
    if (!MayLog("LogHighestStageOrderPass")) return;
    LogInfo("[TzAnalytics].LogHighestStageOrderPass: called.");
    // The value can only rise: with 12 stored, a pass of stage 9 changes nothing. There is no save
    // here, so a new value waits for the next one.
    if (stageOrder > m_autoDb->highestStageOrderPassed) m_autoDb->highestStageOrderPassed = stageOrder;
}

void TzAnalytics::ConfirmImNotRobot() {
    // Tests the switches itself instead of calling MayLog, so the flag can still be set on a
    // record that is over the size limit.
    if (!SwitchedOn() || !m_autoDb) {
        LogInfo("[TzAnalytics].LogEvent: TzKey or Remote not enable");
        return;
    }
    m_autoDb->imNotRobot = true;
    SaveRecord();
}

void TzAnalytics::SetCustomMongoDbCollectionName(const std::string& mongoDbCollectionName) {
    if (!m_autoDb) return;
    m_autoDb->mongoDbCollectionName = mongoDbCollectionName;
    SaveRecord();
}

// ---- Upload -------------------------------------------------------------------

bool TzAnalytics::remoteEnable() const {
    const RemoteConfig& c = Config();
    // Entry by entry: version 1.0 is not disabled by a listed 11.0.
    return c.TzAnalyticsEnable &&
           !TzTechUtil::VersionListContains(c.TzAnalyticsAndroidDisabledVersion, TzKey::AndroidAppVersion);
}

void TzAnalytics::PostDataToServerIfOk() {
    if (!SwitchedOn() || !m_isInit || !remoteEnable()) {
        LogInfo(kGateSwitches);
        return;
    }
    if (isOverSize()) {
        LogInfo(kGateSize);
        return;
    }
    if (isPostingData) {
        LogInfo(kGateBusy);
        return;
    }
    const RemoteConfig& c = Config();
    TzStats* stats = TechMgr::Stats();
    const bool inSample = stats && stats->db() && stats->db()->isUserInSampleRange;
    if (c.TzAnalyticsEnableSampling && !inSample) {
        if (TzKey::EnableTechLogs) eng::Log::Info(kGateSample);
        return;
    }
    // With the last upload ended at second 100 and an interval of 60, second 159 is refused and
    // 160 passes.
    if (AccumAppSeconds() < lastPostDataInAccumSecond + c.TzAnalyticsUploadIntervalInSeconds) {
        if (TzKey::EnableTechLogs) eng::Log::Info(kGateInterval);
        return;
    }
    // Set before the routine starts, because EndUpload does nothing while the flag is clear.
    isPostingData = true;
    UpdateFieldsBeforeUploading();
    StartRoutine("PostData", PostData());
    // A routine that could not start (an inactive object) never reaches its own end.
    if (!IsRoutineRunning("PostData")) EndUpload();
}

// The telemetry record is refreshed and saved; the game's part is refreshed in memory, ready for
// MergeDbs.
void TzAnalytics::UpdateFieldsBeforeUploading() {
    if (!m_autoDb) return;
    m_autoDb->__UpdateFieldsBeforeUploading();
    SaveRecord();
    m_db.__UpdateCustomFieldsBeforeUploading();
}

std::string TzAnalytics::MergeDbs(bool prettyPrint) {
    if (!m_autoDb) return {};
    std::string doc = AnalyticsUploadJson::Write(m_db, *m_autoDb);
    return prettyPrint ? AnalyticsUploadJson::Indented(doc) : doc;
}

void TzAnalytics::EndUpload() {
    // Makes a second call do nothing. If the routine has already ended when its starter checks on
    // it, the upload has been counted and must not count twice.
    if (!isPostingData) return;
    isPostingData = false;
    // Counts each upload that ends, whatever the reply was. The document was written earlier, so
    // it carries the count as it stood before this upload.
    if (m_autoDb) m_autoDb->numOfTimesDataUploaded += 1;
    // The interval runs from the end of an upload, so a failed one also waits its full length
    // before the next try.
    lastPostDataInAccumSecond = AccumAppSeconds();
}

eng::Routine TzAnalytics::PostData() {
    // However the routine ends (reply, timeout, stopped), the upload ends with it.
    struct UploadEnd {
        TzAnalytics* self;
        ~UploadEnd() { self->EndUpload(); }
    } end{this};

    const std::string path = Config().TzAnalyticsEnableSampling ? "/v2/api/buffer/put" : "/1/api/buffer/put";
    const std::string url = TzKey::TzAnalyticsUrl + path;
    // The key travels only where nobody on the way can read it; an address
    // without a scheme is the offline case, which the web layer answers.
    if (url.find("://") != std::string::npos && !eng::Web::MayCarrySecrets(url)) {
        eng::Log::Warning("[TzAnalytics].PostData: refused to send the key to " + eng::Web::LogName(url) +
                          ": only https, or http to the loopback");
        co_return;
    }
    const std::string sku = TzKey::Sku;
    TzStats* stats = TechMgr::Stats();
    const std::string guid = stats && stats->db() ? stats->db()->userGuid : std::string();
    const eng::WebPairs form = {{"key", sku + "_" + guid},
                                {"sku", sku},
                                {"jsonData", MergeDbs(false)},
                                {"bucketNumber", std::to_string(m_autoDb->bucketNumber)}};
    // The document's size, not the document: uploads come every few seconds
    // and each is many lines ("Print Data (Json)" on the panel shows it).
    if (LogEnabled())
        eng::Log::Info("[TzAnalytics].PostDataToServer: Posting data to [" + eng::Web::LogName(url) +
                       "], Json Document: " + std::to_string(form[2].second.size()) + " bytes");
    eng::WebRequest req = eng::Web::PostForm(url, form, {{"X-Vardune-API-Key", TzKey::TzAnalyticsApiKey()}});

    // The web layer ends a request at its own limit; this is the backstop.
    const eng::WebLimits limits = eng::WebLimits::FromSettings();
    const auto deadline = steady_clock::now() + milliseconds(limits.connectTimeoutMs + limits.timeoutMs + 1000);
    const eng::WebRequest* pending = &req;
    co_await eng::WaitUntil([pending, deadline] { return pending->Done() || steady_clock::now() >= deadline; });
    if (!req.Done()) req.Cancel();

    LogInfo(ReplyLine(req.Result()));
}

std::string TzAnalytics::ReplyLine(const eng::WebResult& r) {
    if (IsSuccessReply(r))
        return std::string("[TzAnalytics].PostDataToServer: Posting data now ... successful. Server responds: ") +
               updateSuccessRespondMsg;
    // An outside text: cut, and bytes that are not UTF-8 or control bytes shown escaped.
    return "[TzAnalytics].PostData: error = " + r.error +
           ", text = " + eng::Log::EscapeControls(eng::EscapeInvalidUtf8(eng::CutUtf8(r.body, 256)));
}

bool TzAnalytics::IsSuccessReply(const eng::WebResult& r) { return r.IsOk() && r.body == updateSuccessRespondMsg; }

// ---- Debug panel --------------------------------------------------------------

void TzAnalytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzAnalytics ]");
    b->AddInputField("Enter Player Name", m_autoDb ? m_autoDb->playerName : std::string(),
                     [this](const std::string& text) {
                         // Changes the record in memory; the name reaches the disk with the next
                         // save.
                         if (m_autoDb) m_autoDb->playerName = text;
                     });
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzAnalytics Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddButton("Print Data (XML)", [] {
        if (TzDatastore* store = TechMgr::Datastore()) store->_PrintModelFromCache<AnalyticsAutoDB>();
    });
    b->AddButton("Print Data (Json)", [this] { eng::Log::Info(MergeDbs(true)); });
    // Called at each press, so an event carries the counts of that moment and not those from when
    // the panel was built. Without a stats record both are 0.
    auto values = [] {
        TzStats* stats = TechMgr::Stats();
        const TzStatsDb* db = stats ? stats->db() : nullptr;
        return std::vector<AnalyticsAutoDB::Event::Value>{
            {"accumAppTimeInSeconds", db ? static_cast<int>(db->appTimeInSeconds) : 0},
            {"numOfSessions", db ? db->numOfSessions : 0}};
    };
    b->AddButton("Log Event", [this, values] { LogEvent("TzBackdoor_test", values()); });
    b->AddButton("Log Event Once", [this, values] { LogEventOnce("TzBackdoor_once", values()); });
    b->AddButton("Update Data", [this] { UpdateFieldsBeforeUploading(); });
    b->AddButton("I'm defnitely not Robot!", [this] {
        ConfirmImNotRobot();
        eng::Log::Info("Cool, I'm sure you are not, so isn't me.");
    });
    // Goes through the same gates as an automatic upload, so a press may end in a refusal line in
    // the log.
    b->AddButton("Post Data to GAE Buffer", [this] { PostDataToServerIfOk(); });
}
