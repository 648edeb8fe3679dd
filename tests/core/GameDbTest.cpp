/*
 * Checks the saved-game record by its fields and by its JSON and XML forms: defaults, field names,
 * bounded attempt lists, strict reading and the repair after a load. The round-trip test writes
 * one filled GameDb as a tree, as text and as XML, and compares trees rather than objects, with
 * the first tree as the yardstick. The last test hands a shared GameDb to an AnalyticsDB and reads
 * the lists back through it.
 */
#include "core/GameDb.h"

#include "core/AnalyticsDB.h"

#include <gtest/gtest.h>

namespace {

TEST(GameDb, DefaultsAndThePerLevelList) {
    GameDb db;
    EXPECT_EQ(db.BossPlace, (std::vector<int>{2, 9, 19, 29, 39, 49, 59, 74, 89}));
    EXPECT_EQ(db.createBossCount.size(), 20u);
    EXPECT_EQ(db.dieInBossCount.size(), 20u);
    EXPECT_EQ(db.LiqueurOpen, std::vector<int>(9, 0));
    EXPECT_FLOAT_EQ(db.endlessGiftRate, 0.7f);
    EXPECT_TRUE(db.levelList.empty());
    db.BuildAnalyticsList();
    ASSERT_EQ(db.levelList.size(), 90u);
    for (int i = 0; i < 90; ++i) EXPECT_EQ(db.levelList[static_cast<size_t>(i)].levelNumber, i);
}

TEST(GameDb, JsonMembersAreTheFieldNamesInDeclarationOrder) {
    // Order is checked on the Fields() table; the parsed tree is only asked whether each name is
    // present.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(ModelToJson(GameDb()).dump());
    std::vector<std::string> names;
    for (const auto& f : GameDb::Fields().fields) names.push_back(f.name);
    EXPECT_EQ(names.front(), "LatestGameDbSchemaVersion");
    EXPECT_EQ(names.back(), "endlessRunCount");
    EXPECT_EQ(names.size(), 35u);
    for (const auto& n : names) EXPECT_TRUE(j.contains(n)) << n;
    // A float 0.7 widened to double would print as 0.69999998..., so the writer has to give the
    // short form.
    EXPECT_EQ(ModelToJson(GameDb())["endlessGiftRate"].dump(), "0.7");
}

// The attempt lists stay bounded as they grow, oldest first; the run counter
// the gift rate reads goes on counting past the cap.
TEST(GameDb, AttemptListsDropTheOldestAndTheRunCounterKeepsCounting) {
    GameDb db;
    // Five past the cap, so records 0 to 4 fall off the front and both lists then start at 5.
    const int over = static_cast<int>(GameDb::MaxSessionRecords) + 5;
    for (int i = 0; i < over; ++i) {
        db.AddRetrySession({.retryNumber = i});
        db.AddEndlessRun({.score = i});
    }
    ASSERT_EQ(db.retrySessionList.size(), GameDb::MaxSessionRecords);
    ASSERT_EQ(db.endlessRetrySessionList.size(), GameDb::MaxSessionRecords);
    EXPECT_EQ(db.retrySessionList.front().retryNumber, 5);
    EXPECT_EQ(db.retrySessionList.back().retryNumber, over - 1);
    EXPECT_EQ(db.endlessRetrySessionList.front().score, 5);
    EXPECT_EQ(db.endlessRunCount, over);

    // A save from before the counter counts the runs it lists.
    GameDb old;
    // Seven listed runs and a counter nobody has set: the repair takes the list's size. Below, a
    // counter of 40 beside seven listed runs is left alone.
    old.endlessRetrySessionList.resize(7);
    std::vector<std::string> repairs;
    old.RepairAfterLoad(repairs);
    EXPECT_EQ(old.endlessRunCount, 7);
    GameDb counted;
    counted.endlessRunCount = 40;
    counted.endlessRetrySessionList.resize(7);
    counted.RepairAfterLoad(repairs);
    EXPECT_EQ(counted.endlessRunCount, 40) << "runs dropped from the list still count";
}

TEST(GameDb, RoundTripKeepsEveryValueIgnoresUnknownAndKeepsDefaultsForMissing) {
    GameDb db;
    db.GameLevel = 12;
    db.preGame = false;
    db.endlessGiftRate = 0.123456f;
    db.LevelUpPoint = {{1, 2}, {3}};
    db.BuildAnalyticsList();
    db.levelList[3].timeSpentFirstPass = 17.25f;
    db.retrySessionList.push_back({.retryNumber = 1, .levelNumber = 3, .reachCupTop = "WIN", .isFail = false, .speed = 0.1f});
    db.endlessRetrySessionList.push_back({.score = 44, .newHigh = true, .giftRate = 0.65f, .reachCupBottom = "Tilt"});
    // A quote, a backslash and control characters, all of which the text writer has to escape to
    // stay equal to the tree.
    db.retrySessionList[0].reachCupBottom = "quote\" back\\ tab\t nl\n bell\a";
    nlohmann::json j = ModelToJson(db);
    EXPECT_EQ(nlohmann::json::parse(ModelToJsonText(db)), j); // the stored text says the same as the tree
    GameDb back;
    ModelFromJson(j, back);
    EXPECT_EQ(ModelToJson(back), j);
    EXPECT_EQ(back.retrySessionList[0].reachCupTop, "WIN");

    GameDb partial;
    // The unknown member is skipped and the absent fields keep what the target already held, here
    // the defaults.
    ModelFromJson(nlohmann::json{{"UnlockedLevel", 7}, {"noLongerAField", {1, 2}}}, partial);
    GameDb expected;
    expected.UnlockedLevel = 7;
    EXPECT_EQ(ModelToJson(partial), ModelToJson(expected));

    GameDb xmlBack = ModelFromXmlText<GameDb>(ModelToXml(db).Write(true));
    EXPECT_EQ(ModelToJson(xmlBack), j);
}

TEST(GameDb, WrongTypesFailTheWholeReadNamingTheField) {
    struct Case {
        const char* name;
        nlohmann::json j;
        const char* field;
    };
    // Each document has one bad value. In the nested one the fault lies in a record's passedCount,
    // but the message must begin with the outer list's name.
    const Case cases[] = {
        {"string for int", {{"GameLevel", "3"}}, "GameLevel"},
        {"fraction for int", {{"GameLevel", 3.5}}, "GameLevel"},
        {"number for bool", {{"preGame", 1}}, "preGame"},
        {"object for list", {{"BossPlace", {{"a", 1}}}}, "BossPlace"},
        {"bad nested", {{"levelList", {{{"passedCount", "many"}}}}}, "levelList"},
    };
    for (const Case& c : cases) {
        GameDb db;
        try {
            ModelFromJson(c.j, db);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ModelReadError& e) {
            // rfind from position 0 gives 0 only when the message starts with the field name.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << c.name << ": " << e.what();
        }
    }
}

TEST(AnalyticsDB, SharesTheSavedGamesListsInsteadOfCopying) {
    AnalyticsDB a;
    EXPECT_EQ(a.sharePostCard->size(), 9u);
    EXPECT_TRUE(a.LevelList->empty());
    auto db = std::make_shared<GameDb>();
    db->UnlockedLevel = 14;
    db->BuildAnalyticsList();
    a.__UpdateCustomFieldsBeforeUploading(db);
    EXPECT_EQ(a.highestLevel, 14);
    // The addresses are equal, so the record pushed below shows up in the JSON without a second
    // update call.
    EXPECT_EQ(a.LevelList.Get(), &db->levelList);
    db->retrySessionList.push_back({.retryNumber = 9});
    nlohmann::json j = ModelToJson(a);
    EXPECT_EQ(j["retrySessionList"][0]["retryNumber"], 9);
    EXPECT_EQ(j["LevelList"].size(), 90u);
}

} // namespace
