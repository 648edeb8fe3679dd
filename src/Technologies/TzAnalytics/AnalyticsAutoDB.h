#pragma once
// The telemetry record: the install's facts, the closed sessions, the logged
// events and the rating prompt's answers. Stored whole under
// "AnalyticsAutoDB" (the run-time fields too, so the session clock and the
// once-only event names survive a restart); the upload writes only the
// fields the analytics server reads. Field order is the JSON key order.
#include "Technologies/ModelFields.h"

#include <string>
#include <vector>

/// One row per rating prompt shown.
struct RateUsData {
    static constexpr const char* TypeName = "RateUsData";
    static const ModelFieldTable<RateUsData>& Fields();

    std::string RateUsMode;
    bool IsPositiveButtonClicked = false;
    bool IsGoToStore = false;
};

/// A recorded clip's upload facts. No record holds one and nothing makes one
/// yet; kept so its stored form is settled before a recorder fills it.
struct GIFData {
    static constexpr const char* TypeName = "GIFData";
    static const ModelFieldTable<GIFData>& Fields();

    std::string fileName;
    std::string url;
    int RecordingTimeInSecond = 0;
    int savingTimeInSecond = 0;
    int uploadTimeInSecond = 0;
    float fileSizeInMB = 0;
};

class AnalyticsAutoDB {
public:
    static constexpr const char* TypeName = "AnalyticsAutoDB";
    static const ModelFieldTable<AnalyticsAutoDB>& Fields();

    struct Event {
        struct Value {
            static constexpr const char* TypeName = "Value";
            static const ModelFieldTable<Value>& Fields();
            Value() = default;
            Value(std::string label, int value) : label(std::move(label)), value(value) {}

            std::string label;
            int value = 0;
        };

        static constexpr const char* TypeName = "Event";
        static const ModelFieldTable<Event>& Fields();
        /// Stamps the creation time, the version code and the app time.
        Event();
        Event(int number, std::string name, const std::vector<Value>& values);

        int index = 0;
        std::string name;
        std::string createdAt;
        std::string versionCode;
        int appTimeInSeconds = 0;
        std::vector<Value> values;
    };

    struct Session {
        static constexpr const char* TypeName = "Session";
        static const ModelFieldTable<Session>& Fields();

        int index = 0;
        ModelTime sessionStartsAtDT{};
        ModelTime sessionEndsAtDT{};
        std::string sessionStartsAt;
        std::string sessionEndsAt;
        int sessionLengthInSecs = 0;
        int sessionGapInMinutes = 0;
    };

    /// Draws `bucketNumber` and stamps the session clock with now.
    AnalyticsAutoDB();

    /// Most rows `sessions` keeps; the oldest go first. `numOfSessions` goes
    /// on counting (rows are appended even past the size cap, and every
    /// upload and every save carries the whole list).
    static constexpr size_t MaxSessionRows = 2000;

    /// Refreshes the install's facts from the configuration, the stats
    /// record, the device and the geo-IP record, just before an upload.
    void __UpdateFieldsBeforeUploading();
    /// Appends a closed session row, dropping the oldest past MaxSessionRows.
    void AddSession(Session row);

    std::string sku;
    std::string playerName;
    std::string userGuid;
    std::string uniqueDeviceID;
    std::string versionCode;
    std::string mongoDbCollectionName;
    bool hasOpenedBackdoor = false;
    std::string platform;
    std::string country;
    std::string language;
    int totalAppTimeInSeconds = 0;
    int numOfDaysInstalled = 0;
    int numOfDaysActive = 0;
    std::string firstActivityAt;
    std::string lastActivityAt;
    int numOfSessions = 0;
    int numOfEvents = 0;
    int numOfTimesDataUploaded = 0;
    int tunerSelectedSetOrder = -1;
    std::string tunerSelectedDifficultyLevel;
    int viralSurveyScore = -1;
    int highestStageOrderPassed = -1;
    std::vector<std::string> versionHistory;
    std::vector<Event> events;
    std::vector<Session> sessions;
    std::vector<RateUsData> RateUsDataList;
    int bucketNumber = 0;

    // Run-time fields: stored, never uploaded.
    int AppDbSchemaVersion = 1;
    int dbSchemaVersion = 1;
    std::vector<std::string> uniqueEventNameLog;
    ModelTime currentSessionStartAt{};
    int currentSessionTimeInSecs = 0;
    ModelTime lastAppPausedAt{};
    bool imNotRobot = false;
};

/// The sortable text form of a UTC time: "2026-12-27 22:06:37Z".
std::string SortableTime(ModelTime t);
