// The telemetry upload over real HTTP against the dev server on the loopback:
// its gates, its document, its reply and its end, and the sessions that
// absences open. The remote configuration comes from the dev server too, so
// the sampling draw is the real one (everyone is in the sample there).
#include "Technologies/TzAnalytics/TzAnalytics.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/native/NativeBridge.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using devserver::DevReply;
using devserver::DevRequest;
using nlohmann::ordered_json;
using namespace std::chrono;
using Names = std::vector<std::string>;

namespace {

// The remote sampling switch picks the path: with sampling on, only users in the sample upload,
// and to this one; with it off, everyone uploads to the other.
const char* kSampled = "/v2/api/buffer/put";
const char* kEveryone = "/1/api/buffer/put";
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

// Gives the keys in document order, which is why it takes an ordered_json; the tests compare the
// result with whole lists, so an extra, missing or moved key fails.
Names Keys(const ordered_json& object) {
    Names out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
}

// Runs the plugins in the test process against the fixture's dev server. A test changes settings
// and pins the clock first, then calls Start(), and drives uploads through Upload() or Pause(),
// which wait for the posting flag to drop before the server's request list is read.
class AnalyticsHttp : public testsupport::ServiceFixture {
protected:
    // The base fixture comes first because the server's address is needed here. The key goes to
    // both sides, the game's settings and the server's store, or each upload would be answered
    // with 403; the store is changed under its mutex, held to the end of the method.
    void SetUp() override {
        ServiceFixture::SetUp();
        eng::Settings::Current().Set("server.sdkBase", server.BaseUrl());
        eng::Settings::Current().Set("keys.analyticsApiKey", kKey);
        std::lock_guard lock(server.Store().mutex);
        server.Store().analyticsApiKey = kKey;
    }
    void TearDown() override {
        // The pinned clock is static and would otherwise stand still in the next test too.
        eng::UtcClock::Release();
        ServiceFixture::TearDown();
    }
    /// The host started, its remote configuration in and the sample drawn.
    TzAnalytics* Start() {
        TzKey::EnableTechLogs = true;
        StartHost();
        EXPECT_TRUE(Settle([] { return TechMgr::Stats()->db()->isUserAlreadyBeSampled; })) << "no sampling draw";
        TzAnalytics* a = TechMgr::Analytics();
        EXPECT_TRUE(a->IsInit());
        // An upload the start may have begun ends first, so a test's own
        // upload gets the reply it scripts and its log holds only its lines.
        EXPECT_TRUE(Settle([a] { return !a->isPostingData; })) << "the start's upload did not end";
        return a;
    }
    /// Asks for an upload and lets it end.
    void Upload(TzAnalytics* a) {
        // A gate may refuse the upload; then the flag is never raised and the wait is met from the
        // start, so this also serves for uploads expected not to go.
        a->PostDataToServerIfOk();
        EXPECT_TRUE(Settle([a] { return !a->isPostingData; })) << "the upload did not end";
    }
    std::vector<DevRequest> Uploads(const char* path = kSampled) const { return server.Requests(path); }
    static ordered_json Document(const DevRequest& r) { return ordered_json::parse(r.Field("jsonData")); }
    // Goes through TechMgr, as the platform's pause does, so all plugins see it. A pause or resume
    // may start an upload, and waiting for its end keeps the next step from meeting the
    // simultaneous-upload gate.
    void Pause(bool paused) {
        Singleton<TechMgr>::Instance()->OnApplicationPause(paused);
        Settle([] { return !TechMgr::Analytics()->isPostingData; });
    }
    // Changes a copy of the current configuration and sets it back whole, so the fields the change
    // leaves alone keep the values the dev server sent.
    void ChangeConfig(const std::function<void(RemoteConfig&)>& change) {
        RemoteConfig c = TechMgr::Remote()->Config();
        change(c);
        TechMgr::Remote()->SetConfig(c);
    }
};

// The expected key order of the upload: these keys of the game come first, then the telemetry keys
// below. Adding or moving a field in the document means changing these lists.
const Names kGameKeys = {"endlessABTestType1", "endlessABTestType2", "highestLevel", "endlessHighestScore",
                         "intoCollectionTime", "clickChangeMap", "swapChangeMap", "clickFB", "clickRateUs",
                         "clickTapToStart", "clickOption", "reviveCount", "sharePostCard", "LevelList",
                         "retrySessionList", "endlessRetrySessionList", "createBossCount", "dieInBossCount"};
const Names kTelemetryKeys = {"sku", "playerName", "userGuid", "uniqueDeviceID", "versionCode",
                              "mongoDbCollectionName", "hasOpenedBackdoor", "platform", "country", "language",
                              "totalAppTimeInSeconds", "numOfDaysInstalled", "numOfDaysActive", "firstActivityAt",
                              "lastActivityAt", "numOfSessions", "numOfEvents", "numOfTimesDataUploaded",
                              "tunerSelectedSetOrder", "tunerSelectedDifficultyLevel", "viralSurveyScore",
                              "highestStageOrderPassed", "versionHistory", "events", "sessions", "RateUsDataList",
                              "bucketNumber"};

} // namespace

TEST_F(AnalyticsHttp, TheUploadIsOneDocumentWithTheKeysInTheServersOrder) {
    // Cut to whole seconds, because the times in the document have no fraction; pinned before the
    // start so that the first session begins exactly at t0.
    const auto t0 = floor<seconds>(system_clock::now());
    eng::UtcClock::Pin(t0);
    TzAnalytics* a = Start();
    TechMgr::Geoip()->DetectCountry({});
    ASSERT_TRUE(Settle([] { return TechMgr::Geoip()->m_db->isDetectSuccess; }));

    // What the game and the other plugins have written meanwhile.
    GameDb& game = TechMgr::Datastore()->GameDb();
    // Builds the list first, since the next line writes into its first row.
    game.BuildAnalyticsList();
    game.levelList[0].passedCount = 1;
    game.AddRetrySession({.retryNumber = 1, .reachCupTop = "WIN"});
    game.AddEndlessRun({.score = 12, .reachCupBottom = "Tilt"});
    auto record = TechMgr::Datastore()->GetModel<AnalyticsAutoDB>();
    ASSERT_EQ(record.get(), a->m_autoDb.get()) << "one record, shared with the other plugins";
    record->RateUsDataList.push_back({.RateUsMode = "Non5Star", .IsPositiveButtonClicked = true});
    a->LogEvent("first_event", {{"level", 3}});
    // The message carries 3 and the document is expected to hold 4: the stored score is one more
    // than the number sent.
    ASSERT_TRUE(eng::NativeBridge::SendMessage("~TzNativeHelper", "OnViralSurveyDismissed", "3"));

    // A session closed by an absence of 31 minutes; the resume uploads.
    Pause(true);
    // 31 minutes is past the limit of 30, so the resume closes the first session and uploads.
    // Together with the pause's own upload that makes two, and the later one is examined because
    // only it can hold the closed session.
    eng::UtcClock::Pin(t0 + minutes(31));
    Pause(false);
    auto sent = Uploads();
    ASSERT_EQ(sent.size(), 2u) << "the pause and the resume uploaded";
    const DevRequest& r = sent.back();

    Names form;
    for (const auto& [name, value] : r.form) form.push_back(name);
    EXPECT_EQ(form, (Names{"key", "sku", "jsonData", "bucketNumber"}));
    EXPECT_EQ(r.Header("X-Vardune-API-Key"), kKey);
    const std::string guid = TechMgr::Stats()->db()->userGuid;
    EXPECT_EQ(r.Field("key"), "tamblo_" + guid);
    EXPECT_EQ(r.Field("sku"), "tamblo");

    ordered_json doc = Document(r);
    Names expected = kGameKeys;
    expected.insert(expected.end(), kTelemetryKeys.begin(), kTelemetryKeys.end());
    EXPECT_EQ(Keys(doc), expected);
    // The server gets the bucket number both as a form field and inside the document, and the two
    // must agree.
    EXPECT_EQ(r.Field("bucketNumber"), std::to_string(doc["bucketNumber"].get<int>())) << "sent twice, the same";
    EXPECT_EQ(Keys(doc["LevelList"][0]), (Names{"levelNumber", "retryFirstPass", "retrySubsequentPass", "passedCount",
                                                "finalBandLevelFirstPass", "timeSpentFirstPass", "enterLevelAppTime",
                                                "ifDark", "ifWind", "ifEdge"}));
    EXPECT_EQ(doc["LevelList"][0]["passedCount"], 1);
    EXPECT_EQ(Keys(doc["retrySessionList"][0]), (Names{"retryNumber", "levelNumber", "reachFloorNumber", "reachCupTop",
                                                       "reachCupBottom", "isFail", "speed", "cupSize", "ifDark",
                                                       "ifWind", "ifEdge"}));
    EXPECT_EQ(Keys(doc["endlessRetrySessionList"][0]),
              (Names{"score", "newHigh", "giftRate", "ifDark", "ifWind", "ifEdge", "comboCount", "rocketCount",
                     "balloonCount", "reachCupTop", "reachCupBottom"}));
    EXPECT_EQ(Keys(doc["events"][0]), (Names{"index", "name", "createdAt", "versionCode", "appTimeInSeconds", "values"}));
    EXPECT_EQ(doc["events"][0]["values"], ordered_json::parse(R"([{"label":"level","value":3}])"));
    ASSERT_EQ(doc["sessions"].size(), 1u);
    EXPECT_EQ(Keys(doc["sessions"][0]),
              (Names{"index", "sessionStartsAt", "sessionEndsAt", "sessionLengthInSecs", "sessionGapInMinutes"}));
    EXPECT_EQ(Keys(doc["RateUsDataList"][0]), (Names{"RateUsMode", "IsPositiveButtonClicked", "IsGoToStore"}));

    EXPECT_EQ(doc["sku"], "tamblo");
    EXPECT_EQ(doc["userGuid"], guid);
    EXPECT_EQ(doc["mongoDbCollectionName"], "tamblou4");
    EXPECT_EQ(doc["platform"], "Android");
    EXPECT_EQ(doc["country"], "DE");
    EXPECT_EQ(doc["viralSurveyScore"], 4) << "the survey's answer lands in the shared record";
    // The count is raised when an upload ends, so a document holds the number of uploads before
    // it: this second one says 1.
    EXPECT_EQ(doc["numOfTimesDataUploaded"], 1) << "the pause's upload was counted";
    EXPECT_EQ(doc["versionHistory"], ordered_json::parse(R"(["u4"])"));
}

TEST_F(AnalyticsHttp, WithSamplingOffEveryoneUploadsToTheOtherPath) {
    TzAnalytics* a = Start();
    ChangeConfig([](RemoteConfig& c) { c.TzAnalyticsEnableSampling = false; });
    // With sampling on, this flag would stop the upload; with it off, the flag is ignored and only
    // the path changes.
    TechMgr::Stats()->db()->isUserInSampleRange = false;
    Upload(a);
    EXPECT_EQ(Uploads(kEveryone).size(), 1u);
    EXPECT_TRUE(Uploads(kSampled).empty());
}

// Each gate refuses with its own line and sends nothing; the rows at the
// edge of a gate go through.
TEST_F(AnalyticsHttp, EachGateRefusesWithItsLine) {
    // Each row changes one thing on a host that would otherwise upload, asks once, and everything
    // is put back before the next row. Four rows share one line, as the refusal lists all the
    // switches without saying which was off.
    TzAnalytics* a = Start();
    const RemoteConfig original = TechMgr::Remote()->Config();
    const std::string switches =
        "[TzAnalytics].PostDataToServer: failed, please check the following settings:\nTzKey.EnableAllTech = true "
        "\nTzKey.EnableTzAnalytics = true \nRemoteConfig.TzAnalyticsIOSEnableVersion = \"{\"+TzKey.IOSAppVersion+\"}\" "
        "OR \nRemoteConfig.TzAnalyticsAndroidEnableVersion = \"{\"+TzKey.AndroidAppVersion+\"}\" "
        "\nRemoteConfig.TzAnalyticsEnable = true";
    // The disabled versions are compared as whole entries: 18.0 and 8.01 both contain the text 8.0
    // and still do not disable it, while a blank after the comma does no harm. The size gate lets
    // 2000 through and refuses 2001.
    struct Row {
        const char* name;
        std::function<void()> set;
        std::string line; ///< empty: the upload goes through
    } rows[] = {
        {"switched off", [] { TzKey::EnableTzAnalytics = false; }, switches},
        {"the master switch off", [] { TzKey::EnableAllTech = false; }, switches},
        {"the remote switch off", [this] { ChangeConfig([](RemoteConfig& c) { c.TzAnalyticsEnable = false; }); },
         switches},
        {"this version disabled",
         [this] { ChangeConfig([](RemoteConfig& c) { c.TzAnalyticsAndroidDisabledVersion = "{7.0, 8.0}"; }); },
         switches},
        {"only versions that contain this one disabled",
         [this] { ChangeConfig([](RemoteConfig& c) { c.TzAnalyticsAndroidDisabledVersion = "{18.0,8.01}"; }); }, ""},
        {"2001 sessions and events", [a] { a->m_autoDb->numOfEvents = 2001; },
         "[TzAnalytics].PostDataToServer: failed, isOverSize"},
        {"2000 sessions and events", [a] { a->m_autoDb->numOfEvents = 2000; }, ""},
        {"an upload under way", [a] { a->PostDataToServerIfOk(); },
         "[TzAnalytics].PostDataToServer: failed, We are currently posting data. Cannot post data simultaneously."},
        {"not in the sample", [] { TechMgr::Stats()->db()->isUserInSampleRange = false; },
         "[TzAnalytics].PostDataToServer: failed , The user isn't the sampling user"},
        {"within the interval",
         [this, a] {
             ChangeConfig([](RemoteConfig& c) { c.TzAnalyticsUploadIntervalInSeconds = 60; });
             Upload(a);
         },
         "[TzAnalytics].PostDataToServer: failed , the post data to server is in colddown"},
    };
    for (const Row& r : rows) {
        r.set();
        // Read after set(), so uploads that set() has finished are not counted. For the row with
        // an upload under way, the one request that still arrives is the one set() began.
        const size_t before = Uploads().size();
        eng::LogCapture log;
        a->PostDataToServerIfOk();
        // Must be read before the wait, after which the flag is down in every row, whether an
        // upload ran or not.
        const bool started = a->isPostingData;
        Settle([a] { return !a->isPostingData; });
        if (r.line.empty()) {
            EXPECT_TRUE(started) << r.name;
            EXPECT_EQ(Uploads().size(), before + 1) << r.name;
        } else {
            EXPECT_TRUE(log.Contains(r.line)) << r.name;
            EXPECT_EQ(Uploads().size(), before + (std::string(r.name) == "an upload under way" ? 1 : 0)) << r.name;
        }
        // The reset also clears the platform values and the log switch, so both are set again
        // after it, in this order; without them the later rows would not run on the values Start()
        // left.
        TzKey::ResetToDefaults();
        TzKey::SetPlatformValues();
        TzKey::EnableTechLogs = true;
        TechMgr::Remote()->SetConfig(original);
        a->m_autoDb->numOfEvents = 0;
        TechMgr::Stats()->db()->isUserInSampleRange = true;
    }
}

TEST_F(AnalyticsHttp, AReplyOtherThanSuccessKeepsEverythingForTheNextTry) {
    TzAnalytics* a = Start();
    a->LogEvent("kept", {});
    // The reply must be exactly "success": the line break at its end is enough to make this a
    // failed try. The script serves one request, and the later uploads get the server's own
    // answers.
    server.Script(kSampled, DevReply{.body = "success\n"});
    eng::LogCapture log;
    Upload(a);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostData: error = , text = success")) << "not exactly the success text";
    // Other plugins finishing their own downloads meanwhile log "successfully".
    EXPECT_FALSE(log.Contains("[TzAnalytics].PostDataToServer: Posting data now ... successful"));
    // A failed try is counted as well; the count is of uploads ended, not of uploads accepted.
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 1);

    // The key is read from the settings at each upload, so the change works on the running host
    // and the server answers 403.
    eng::Settings::Current().Set("keys.analyticsApiKey", "a wrong key");
    log.Clear();
    Upload(a);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostData: error = HTTP 403, text = Error: invalid API key"));

    eng::Settings::Current().Set("keys.analyticsApiKey", kKey);
    a->LogEvent("later", {});
    log.Clear();
    Upload(a);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostDataToServer: Posting data now ... successful. Server responds: success"));
    auto sent = Uploads();
    ASSERT_EQ(sent.size(), 3u);
    ordered_json last = Document(sent.back());
    ASSERT_EQ(last["events"].size(), 2u) << "the event of the failed tries is sent again";
    EXPECT_EQ(last["events"][0]["name"], "kept");
    // Two tries ended before this document was written, and its own end then raises the stored
    // count to 3.
    EXPECT_EQ(last["numOfTimesDataUploaded"], 2);
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 3);
}

TEST_F(AnalyticsHttp, AHungUploadEndsAndTheNextOneGoes) {
    // The reply is held back for 3000 ms against a timeout of 300 ms, so the client gives up long
    // before the server answers.
    eng::Settings::Current().Set("web.timeoutMs", 300);
    TzAnalytics* a = Start();
    server.Script(kSampled, DevReply{.body = "success", .delayMs = 3000});
    eng::LogCapture log;
    Upload(a);
    EXPECT_FALSE(a->isPostingData);
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 1);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostData: error = ")) << "the timeout is told";

    Upload(a);
    EXPECT_TRUE(log.Contains("Posting data now ... successful"));
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 2);

    // An upload whose routine is stopped ends with it.
    server.Script(kSampled, DevReply{.body = "success", .delayMs = 3000});
    a->PostDataToServerIfOk();
    ASSERT_TRUE(a->isPostingData);
    // Nothing is awaited here: stopping the routine must lower the flag and count the try at once.
    // A flag left up would refuse all later uploads as simultaneous.
    a->StopRoutine("PostData");
    EXPECT_FALSE(a->isPostingData);
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 3);

    // And one whose routine cannot start on the plugin's inactive object.
    a->gameObject()->SetActive(false);
    // An inactive object starts no routines, so no frame would ever lower the flag; the call
    // itself has to end the try before it returns.
    a->PostDataToServerIfOk();
    EXPECT_FALSE(a->isPostingData);
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 4);
    a->gameObject()->SetActive(true);
}

// 30 minutes and 59 seconds away is one session; 31 minutes opens a new one.
TEST_F(AnalyticsHttp, AbsencesOfThirtyAndThirtyOneMinutes) {
    const auto t0 = floor<seconds>(system_clock::now());
    eng::UtcClock::Pin(t0);
    TzAnalytics* a = Start();
    const int counted = a->m_autoDb->currentSessionTimeInSecs;
    // The UTC clock is pinned and does not move during these frames, so the three seconds counted
    // can only be app time.
    Frames(181); // three more seconds of app time
    EXPECT_EQ(a->m_autoDb->currentSessionTimeInSecs, counted + 3);

    const auto pause1 = t0 + minutes(10);
    eng::UtcClock::Pin(pause1);
    Pause(true);
    EXPECT_EQ(Uploads().size(), 1u) << "a pause uploads";
    // 30 minutes 59 seconds is 30 whole minutes, which is not more than the limit, so the session
    // goes on: nothing is closed and nothing is uploaded.
    eng::UtcClock::Pin(pause1 + minutes(30) + seconds(59));
    Pause(false);
    EXPECT_EQ(a->m_autoDb->numOfSessions, 0);
    EXPECT_EQ(Uploads().size(), 1u) << "no upload after 30 whole minutes";

    // The first resume was at t0 plus 40:59, so a pause at t0 plus 50 minutes keeps the pinned
    // clock moving forward.
    const auto pause2 = pause1 + minutes(40);
    eng::UtcClock::Pin(pause2);
    Pause(true);
    const auto resume2 = pause2 + minutes(31);
    eng::UtcClock::Pin(resume2);
    // Taken before the resume, which moves this value into the closed session's row and starts the
    // counter again from 0.
    const int length1 = a->m_autoDb->currentSessionTimeInSecs;
    EXPECT_GE(length1, counted + 3);
    Pause(false);
    ASSERT_EQ(a->m_autoDb->numOfSessions, 1);
    // One upload from each of the two pauses and one from the second resume; the first resume
    // added none.
    EXPECT_EQ(Uploads().size(), 3u) << "the pause and the new session uploaded";
    const AnalyticsAutoDB::Session& s1 = a->m_autoDb->sessions.at(0);
    EXPECT_EQ(s1.index, 1);
    EXPECT_EQ(s1.sessionGapInMinutes, 0);
    EXPECT_EQ(s1.sessionStartsAtDT, t0);
    // The session ends when the player left, not on the return: it spans t0 to t0 plus 50 minutes,
    // though its length counts only the seconds the app ran.
    EXPECT_EQ(s1.sessionEndsAtDT, pause2);
    EXPECT_EQ(s1.sessionEndsAt, SortableTime(pause2));
    EXPECT_EQ(s1.sessionLengthInSecs, length1) << "app time only, not the time away";
    EXPECT_LT(a->m_autoDb->currentSessionTimeInSecs, length1) << "the new session counts from 0";
    EXPECT_EQ(a->m_autoDb->currentSessionStartAt, resume2);

    // About a second of app time, so that the second session has a length of at least 1 to check.
    Frames(60);
    const auto pause3 = resume2 + minutes(5);
    eng::UtcClock::Pin(pause3);
    Pause(true);
    eng::UtcClock::Pin(pause3 + hours(2));
    const int length2 = a->m_autoDb->currentSessionTimeInSecs;
    Pause(false);
    ASSERT_EQ(a->m_autoDb->numOfSessions, 2);
    const AnalyticsAutoDB::Session& s2 = a->m_autoDb->sessions.at(1);
    EXPECT_EQ(s2.index, 2);
    // The gap is kept with the session that follows it: pause2 to resume2 is 31 minutes. The two
    // hours now ending belong to the third session, which is still open and has no row.
    EXPECT_EQ(s2.sessionGapInMinutes, 31) << "from the first session's end to the second's start";
    EXPECT_EQ(s2.sessionLengthInSecs, length2);
    EXPECT_GE(length2, 1);
    EXPECT_NE(OnDisk("AnalyticsAutoDB").find("\"sessionGapInMinutes\":31"), std::string::npos);

    ordered_json doc = Document(Uploads().back());
    EXPECT_EQ(doc["sessions"][1]["sessionStartsAt"], SortableTime(resume2));
    EXPECT_EQ(doc["sessions"][1]["sessionEndsAt"], SortableTime(pause3));
}

TEST_F(AnalyticsHttp, TheKeyGoesOverHttpsOrToTheLoopbackOnlyAndIsNeverLogged) {
    // Capturing starts before the host does, so the start-up lines are searched for the key as
    // well as those of the upload.
    eng::LogCapture log;
    TzAnalytics* a = Start();
    Upload(a);
    ASSERT_EQ(Uploads().size(), 1u);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;

    eng::Settings::Current().Set("server.analyticsUrl", "http://analytics.example.com");
    // The address is held in TzKey, so after the host has started a changed setting counts only
    // once the platform values are set again.
    TzKey::SetPlatformValues();
    int sent = 0;
    // Would accept anything and answer success, so a count of 0 shows that the refusal comes
    // before the transport is reached.
    eng::Web::SetTransport([&sent](const eng::WebCall&) {
        ++sent;
        return eng::WebResult{.status = 200, .body = "success"};
    });
    log.Clear();
    Upload(a);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostData: refused to send the key to analytics.example.com/v2/api/buffer/put"));
    EXPECT_FALSE(a->isPostingData);
}

TEST_F(AnalyticsHttp, OfflineTheUploadEndsAsAFailedTry) {
    // An empty address stands for offline. It is set before the start, so no refresh of the
    // platform values is needed, and sdkBase still leads to the dev server, from which the
    // configuration and the sampling draw come.
    eng::Settings::Current().Set("server.analyticsUrl", "");
    TzAnalytics* a = Start();
    eng::LogCapture log;
    Upload(a);
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostData: error = offline, text = "));
    EXPECT_FALSE(log.Contains("refused"));
    EXPECT_EQ(a->m_autoDb->numOfTimesDataUploaded, 1);
    EXPECT_TRUE(Uploads().empty());
}

// An upload every few seconds under the dev server: the log gives the
// document's size, not its many lines.
TEST_F(AnalyticsHttp, AnUploadLogsTheSizeOfItsDocumentNotTheDocument) {
    TzAnalytics* a = Start();
    a->LogEvent("sized", {{"level", 3}});
    eng::LogCapture log;
    Upload(a);
    auto sent = Uploads();
    ASSERT_FALSE(sent.empty());
    // The size of the field as the server received it, so the logged number is checked against
    // what was really sent.
    const std::string size = std::to_string(sent.back().Field("jsonData").size());
    EXPECT_TRUE(log.Contains("], Json Document: " + size + " bytes")) << size;
    // The name is searched with its quotes, as it stands in the document; a line that merely
    // mentions the event without them is allowed.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("\"sized\""), std::string::npos) << line;
}
