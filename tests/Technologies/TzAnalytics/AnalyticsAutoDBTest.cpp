// The telemetry record keeps every field, run-time ones included, through
// the stored JSON; key order is the declared order.
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalyticsAutoDB, FreshRecordDefaults) {
    // The constructor draws the bucket number, so the script must be in place before the record is
    // made; it is cleared straight after so that later records draw normally.
    eng::Random::ScriptInts({4242});
    AnalyticsAutoDB db;
    eng::Random::ClearScript();
    EXPECT_EQ(db.bucketNumber, 4242);
    EXPECT_EQ(db.tunerSelectedSetOrder, -1);
    EXPECT_EQ(db.viralSurveyScore, -1);
    EXPECT_EQ(db.highestStageOrderPassed, -1);
    EXPECT_EQ(db.currentSessionStartAt, db.lastAppPausedAt);
}

// Fills one entry in each kind of nested list, plus run-time fields such as uniqueEventNameLog and
// imNotRobot, which are stored although the upload leaves them out.
TEST(AnalyticsAutoDB, StoredTextRoundTrips) {
    AnalyticsAutoDB db;
    db.sku = "tamblo";
    db.events.emplace_back(1, "win", std::vector<AnalyticsAutoDB::Event::Value>{{"level", 3}});
    AnalyticsAutoDB::Session s;
    s.index = 1;
    s.sessionLengthInSecs = 75;
    db.sessions.push_back(s);
    db.RateUsDataList.push_back({"Default", true, false});
    db.uniqueEventNameLog = {"first_open"};
    db.imNotRobot = true;

    auto back = ModelFromJsonText<AnalyticsAutoDB>(ModelToJsonText(db));
    EXPECT_EQ(back.sku, "tamblo");
    // Stops the test on a wrong size, since indexing an empty vector below would be undefined; the
    // at() calls further down throw instead.
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].name, "win");
    ASSERT_EQ(back.events[0].values.size(), 1u);
    EXPECT_EQ(back.events[0].values[0].value, 3);
    EXPECT_EQ(back.sessions.at(0).sessionLengthInSecs, 75);
    EXPECT_TRUE(back.RateUsDataList.at(0).IsPositiveButtonClicked);
    EXPECT_EQ(back.uniqueEventNameLog, std::vector<std::string>{"first_open"});
    EXPECT_TRUE(back.imNotRobot);
    // Reading back constructs a new record, which draws a bucket number of its own; equality shows
    // that the stored number replaced that draw.
    EXPECT_EQ(back.bucketNumber, db.bucketNumber);

    std::string text = ModelToJsonText(db);
    EXPECT_LT(text.find("\"sku\""), text.find("\"playerName\""));
    EXPECT_LT(text.find("\"RateUsDataList\""), text.find("\"bucketNumber\""));
}

// The clip record is not filled yet, but its stored keys are its field names.
TEST(AnalyticsAutoDB, TheClipRecordKeepsItsFieldsByName) {
    GIFData gif{.fileName = "run.gif", .url = "https://pics.test/run.gif", .RecordingTimeInSecond = 12,
                .savingTimeInSecond = 2, .uploadTimeInSecond = 5, .fileSizeInMB = 1.5f};
    const std::string text = ModelToJsonText(gif);
    // Comparing the whole text fixes names, order and the compact form at once. 1.5 is exact in
    // binary, so it prints without a rounding tail.
    EXPECT_EQ(text, R"({"fileName":"run.gif","url":"https://pics.test/run.gif","RecordingTimeInSecond":12,)"
                    R"("savingTimeInSecond":2,"uploadTimeInSecond":5,"fileSizeInMB":1.5})");
    const GIFData back = ModelFromJsonText<GIFData>(text);
    EXPECT_EQ(back.url, gif.url);
    EXPECT_EQ(back.uploadTimeInSecond, 5);
    EXPECT_FLOAT_EQ(back.fileSizeInMB, 1.5f);
}

// The T becomes a blank and the Z stays. With fields of fixed width from year to second, sorting
// the texts sorts the times.
TEST(AnalyticsAutoDB, SortableTimeForm) {
    ModelTime t = modelcodec::ParseTime("2026-12-27T22:06:37Z");
    EXPECT_EQ(SortableTime(t), "2026-12-27 22:06:37Z");
}

TEST(AnalyticsAutoDB, SessionRowsDropTheOldestPastTheirCap) {
    AnalyticsAutoDB db;
    // Three rows too many: the indexes run from 1 to the cap plus 3, rows 1, 2 and 3 are dropped,
    // so the front is 4 and the newest is still at the back.
    const int over = static_cast<int>(AnalyticsAutoDB::MaxSessionRows) + 3;
    for (int i = 1; i <= over; ++i) db.AddSession({.index = i});
    ASSERT_EQ(db.sessions.size(), AnalyticsAutoDB::MaxSessionRows);
    EXPECT_EQ(db.sessions.front().index, 4);
    EXPECT_EQ(db.sessions.back().index, over);
}

} // namespace
