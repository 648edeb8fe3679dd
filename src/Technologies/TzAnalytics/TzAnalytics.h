#pragma once
// The game's own telemetry: the record of sessions and events (AnalyticsAutoDB,
// the model store's cached instance, shared with the rating prompt, the tuner
// and the native bridge) and its upload. An upload passes five gates in order
// (switches, size, one at a time, sampling, interval), then the document is
// written and posted; it ends on the reply, on a timeout of its own (the web
// layer's limit plus a margin) or when its routine is stopped, so "upload
// under way" never stays set. Nothing is cleared after an upload: each one
// sends the whole record.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "core/AnalyticsDB.h"
#include "platform/anim/Routine.h"
#include "platform/web/WebResult.h"

#include <memory>
#include <string>
#include <vector>

class TzAnalytics final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzAnalytics";
    /// The reply text that counts as a successful upload, exactly.
    static constexpr const char* updateSuccessRespondMsg = "success";
    static constexpr int minSessionGapInMinutes = 30;
    /// Sessions plus events past which events and uploads stop.
    static constexpr int MaxSessionsPlusEvents = 2000;

    ~TzAnalytics() override;

    /// The telemetry record: the model store's cached instance.
    std::shared_ptr<AnalyticsAutoDB> m_autoDb;
    /// The game's part of each upload, refilled before each; never stored.
    AnalyticsDB m_db;
    /// Accumulated app second at which the last upload ended; 0 at start and after each pause.
    int lastPostDataInAccumSecond = 0;
    bool isAppPaused = false;
    /// An upload is under way.
    bool isPostingData = false;

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    void SetCustomMongoDbCollectionName(const std::string& mongoDbCollectionName);
    void LogEvent(const std::string& eventName, const std::vector<AnalyticsAutoDB::Event::Value>& values);
    /// LogEvent once per name for good (the names are stored).
    void LogEventOnce(const std::string& uniqueEventName, const std::vector<AnalyticsAutoDB::Event::Value>& values);
    void LogHighestStageOrderPassed(int stageOrder);
    void ConfirmImNotRobot();
    /// Uploads when every gate passes; a refusal is one log line.
    void PostDataToServerIfOk();

    bool isOverSize() const;
    /// The remote switch on and this app version not in the disabled list.
    bool remoteEnable() const;
    void UpdateFieldsBeforeUploading();
    /// The upload document, compact or indented (for log lines).
    std::string MergeDbs(bool prettyPrint);
    /// The per-second handler: one second more of the open session.
    void OnEverySecondDelegate(int appTimeInSecond);

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

    /// The server took the upload: a good status and exactly the success text.
    static bool IsSuccessReply(const eng::WebResult& r);
    /// The log line of an upload's reply; the reply's text cut and escaped.
    static std::string ReplyLine(const eng::WebResult& r);

private:
    eng::Routine PostData();
    void EndUpload();
    void CloseSession(ModelTime now);
    /// The switch and size tests of the log operations; false (logged) when refused.
    bool MayLog(const char* operation) const;

    bool m_isInit = false;
};
