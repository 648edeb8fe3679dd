/*
 * Builds the analytics upload as one flat JSON object: the game's fields come first, then the
 * telemetry fields picked by a table of their own. Both sets pass through the same member writer,
 * which appends to a shared text. A second, optional step re-indents the finished text for reading
 * and does not alter what Write returned.
 */
#include "Technologies/TzAnalytics/AnalyticsUploadJson.h"

#include <nlohmann/json.hpp>

namespace {

using A = AnalyticsAutoDB;

// A session row as the server reads it: its two text times, no date-times.
struct SessionRow {
    static const ModelFieldTable<SessionRow>& Fields() {
        using R = SessionRow;
        static const auto t = ModelFieldTable<R>()
            .Add("index", &R::index)
            .Add("sessionStartsAt", &R::sessionStartsAt)
            .Add("sessionEndsAt", &R::sessionEndsAt)
            .Add("sessionLengthInSecs", &R::sessionLengthInSecs)
            .Add("sessionGapInMinutes", &R::sessionGapInMinutes);
        return t;
    }
    int index = 0;
    std::string sessionStartsAt;
    std::string sessionEndsAt;
    int sessionLengthInSecs = 0;
    int sessionGapInMinutes = 0;
};

// Copies rows in stored order. The braces fill SessionRow by position, so its members must keep
// this order; swapping the two ints at the end would compile and mislabel the values.
std::vector<SessionRow> SessionRows(const A& a) {
    std::vector<SessionRow> rows;
    rows.reserve(a.sessions.size());
    for (const A::Session& s : a.sessions)
        rows.push_back({s.index, s.sessionStartsAt, s.sessionEndsAt, s.sessionLengthInSecs, s.sessionGapInMinutes});
    return rows;
}

// A chosen subset of the stored fields. The sessions entry uses a getter, so the narrowed rows are
// computed at writing time under the usual key.
const ModelFieldTable<A>& UploadFields() {
    static const auto t = ModelFieldTable<A>()
        .Add("sku", &A::sku)
        .Add("playerName", &A::playerName)
        .Add("userGuid", &A::userGuid)
        .Add("uniqueDeviceID", &A::uniqueDeviceID)
        .Add("versionCode", &A::versionCode)
        .Add("mongoDbCollectionName", &A::mongoDbCollectionName)
        .Add("hasOpenedBackdoor", &A::hasOpenedBackdoor)
        .Add("platform", &A::platform)
        .Add("country", &A::country)
        .Add("language", &A::language)
        .Add("totalAppTimeInSeconds", &A::totalAppTimeInSeconds)
        .Add("numOfDaysInstalled", &A::numOfDaysInstalled)
        .Add("numOfDaysActive", &A::numOfDaysActive)
        .Add("firstActivityAt", &A::firstActivityAt)
        .Add("lastActivityAt", &A::lastActivityAt)
        .Add("numOfSessions", &A::numOfSessions)
        .Add("numOfEvents", &A::numOfEvents)
        .Add("numOfTimesDataUploaded", &A::numOfTimesDataUploaded)
        .Add("tunerSelectedSetOrder", &A::tunerSelectedSetOrder)
        .Add("tunerSelectedDifficultyLevel", &A::tunerSelectedDifficultyLevel)
        .Add("viralSurveyScore", &A::viralSurveyScore)
        .Add("highestStageOrderPassed", &A::highestStageOrderPassed)
        .Add("versionHistory", &A::versionHistory)
        .Add("events", &A::events)
        .Getter("sessions", SessionRows)
        .Add("RateUsDataList", &A::RateUsDataList)
        .Add("bucketNumber", &A::bucketNumber);
    return t;
}

template <class R>
void WriteMembers(const ModelFieldTable<R>& table, const R& record, std::string& out) {
    for (const auto& f : table.fields) {
        // A length of 1 means only the opening brace is there, so the first member gets no comma.
        // The test also holds across both calls: if the first table wrote nothing, the second
        // still starts correctly.
        if (out.size() > 1) out += ',';
        modelcodec::AppendString(out, f.name);
        out += ':';
        f.writeJson(record, out);
    }
}

} // namespace

// The two tables must not share a key, as nothing here merges them and both members would be
// written.
std::string AnalyticsUploadJson::Write(const AnalyticsDB& game, const AnalyticsAutoDB& telemetry) {
    std::string out = "{";
    WriteMembers(AnalyticsDB::Fields(), game, out);
    WriteMembers(UploadFields(), telemetry, out);
    out += '}';
    return out;
}

std::string AnalyticsUploadJson::Indented(const std::string& compact) {
    // With exceptions turned off, bad input yields a discarded value and the text is returned
    // unchanged. The ordered type keeps the keys in written order, where the default json type
    // would sort them.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(compact, nullptr, false);
    if (doc.is_discarded()) return compact;
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
