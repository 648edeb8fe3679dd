// The upload document: one object, only the keys the server reads.
#include "Technologies/TzAnalytics/AnalyticsUploadJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// A record that also has the stay-at-home fields filled, uniqueEventNameLog and imNotRobot among
// them, so their absence from the document is not due to their being empty. The name holds a quote
// and a backslash, both of which JSON must escape.
AnalyticsAutoDB Record() {
    AnalyticsAutoDB db;
    db.sku = "tamblo";
    db.playerName = "quote\" and \\ back";
    db.uniqueEventNameLog = {"first_open"};
    db.imNotRobot = true;
    AnalyticsAutoDB::Session s;
    s.index = 1;
    s.sessionStartsAt = "2026-12-27 22:00:00Z";
    db.AddSession(s);
    return db;
}

} // namespace

TEST(AnalyticsUploadJson, TheRunTimeFieldsAndTheDateTimesStayHome) {
    AnalyticsDB game;
    const std::string doc = AnalyticsUploadJson::Write(game, Record());
    // The ordered type keeps the keys as the document has them; the plain json type sorts them,
    // and the checks on the first and last key would say nothing about the writer.
    ordered_json j = ordered_json::parse(doc);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.begin().key(), "endlessABTestType1") << "the game's keys come first";
    EXPECT_EQ((--j.end()).key(), "bucketNumber");
    EXPECT_EQ(j["playerName"], "quote\" and \\ back");
    for (const char* stored : {"AppDbSchemaVersion", "dbSchemaVersion", "uniqueEventNameLog", "currentSessionStartAt",
                               "currentSessionTimeInSecs", "lastAppPausedAt", "imNotRobot"})
        EXPECT_FALSE(j.contains(stored)) << stored;
    EXPECT_FALSE(j["sessions"][0].contains("sessionStartsAtDT"));
    EXPECT_FALSE(j["sessions"][0].contains("sessionEndsAtDT"));
    EXPECT_EQ(j["sessions"][0]["sessionStartsAt"], "2026-12-27 22:00:00Z");
    // The first blank of any kind must be the one in the player's name; a blank after an earlier
    // comma or colon would be found sooner and the positions would differ.
    EXPECT_EQ(doc.find_first_of(" \n\t"), doc.find(" and ")) << "compact: the only blanks are inside texts";
}

TEST(AnalyticsUploadJson, TheIndentedFormIsTheSameDocument) {
    AnalyticsDB game;
    game.clickChangeMap = 0.7f;
    const std::string doc = AnalyticsUploadJson::Write(game, Record());
    const std::string pretty = AnalyticsUploadJson::Indented(doc);
    EXPECT_NE(pretty.find("\n  \"endlessABTestType1\": 0"), std::string::npos);
    EXPECT_EQ(ordered_json::parse(pretty), ordered_json::parse(doc));
    // 0.7f widened to double is about 0.69999999, so the number has to be written in the float's
    // own short form.
    EXPECT_NE(doc.find("\"clickChangeMap\":0.7,"), std::string::npos);

    // A name typed in the panel that is not UTF-8 is written as U+FFFD, so
    // the document stays one a JSON reader takes.
    AnalyticsAutoDB odd = Record();
    odd.playerName = "\xff\xfe";
    const std::string raw = AnalyticsUploadJson::Write(game, odd);
    // Each of the two invalid bytes is replaced by itself, giving two U+FFFD of three bytes each.
    EXPECT_NE(raw.find("\"playerName\":\"\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
    EXPECT_EQ(ordered_json::parse(AnalyticsUploadJson::Indented(raw)), ordered_json::parse(raw));
}
