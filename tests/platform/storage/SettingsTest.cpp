/*
 * Tests settings held as a JSON tree and read by dotted paths such as server.port. Loading
 * replaces the whole tree when the text is a valid JSON object and leaves it alone otherwise; Set
 * changes a single path. Getters fall back to the caller's default, quietly when the path leads
 * nowhere and with a warning when the value is of another type. LogCapture tells those two cases
 * apart, and it also shows that warnings and parse errors never repeat the secret planted in the
 * text.
 */
#include "platform/storage/Settings.h"

#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace eng {
namespace {

// The // line is part of the sample: settings text may hold comments. Among the numbers, 3.0 has
// no fraction and reads as the int 3, while 3.5 and 30000000000, beyond a 32-bit int, do not read
// as ints.
const char* kSample = R"({
    // hosts of the stand-in servers
    "server": {"sdkBase": "http://127.0.0.1:8080", "port": 8080, "staging": false},
    "ads": {"fillRate": 0.75, "rewardedDelay": 2, "whole": 3.0, "half": 3.5, "huge": 30000000000,
            "negative": -12, "name": 7, "flag": "true", "nothing": null}
})";

TEST(Settings, EmptySettingsGiveEveryDefault) {
    Settings s;
    EXPECT_FALSE(s.Has("server.sdkBase"));
    EXPECT_EQ(s.GetString("server.sdkBase", "http://default"), "http://default");
    EXPECT_EQ(s.GetString("server.sdkBase"), "");
    EXPECT_TRUE(s.GetBool("ads.enabled", true));
    EXPECT_EQ(s.GetInt("ads.count", 4), 4);
    EXPECT_EQ(s.GetFloat("ads.rate", 0.5f), 0.5f);
}

TEST(Settings, DottedPathsReachNestedValues) {
    Settings s;
    ASSERT_TRUE(s.LoadText(kSample));
    EXPECT_EQ(s.GetString("server.sdkBase"), "http://127.0.0.1:8080");
    EXPECT_EQ(s.GetInt("server.port"), 8080);
    // The default is the opposite of the stored value, so the stored false cannot be mistaken for
    // a missing entry.
    EXPECT_FALSE(s.GetBool("server.staging", true));
    EXPECT_EQ(s.GetFloat("ads.fillRate"), 0.75f);
    EXPECT_EQ(s.GetFloat("ads.rewardedDelay"), 2.0f);
    EXPECT_EQ(s.GetInt("ads.whole"), 3);
    EXPECT_EQ(s.GetInt("ads.negative"), -12);
    // A null counts as present, although reading it as an int gives the default and a warning, as
    // a later test checks.
    EXPECT_TRUE(s.Has("ads.nothing"));
}

TEST(Settings, PathsThatNameNoValueGiveTheDefaultQuietly) {
    Settings s;
    ASSERT_TRUE(s.LoadText(kSample));
    // Starts after the load, so the log holds only what the lookups write.
    LogCapture log;
    // The paths cover a missing last step, a step into a text, an empty step in the middle, at the
    // start and at the end, the empty path and a missing first step.
    for (const char* path : {"server.missing", "server.sdkBase.deeper", "server..sdkBase", ".server", "server.",
                             "", "missing.sdkBase"}) {
        EXPECT_FALSE(s.Has(path)) << path;
        EXPECT_EQ(s.GetString(path, "def"), "def") << path;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Settings, ValuesOfAnotherTypeGiveTheDefaultWithAWarning) {
    Settings s;
    ASSERT_TRUE(s.LoadText(kSample));
    using Getter = bool (*)(const Settings&, const char*);  // true when the default came back
    const Getter asInt = [](const Settings& s, const char* p) { return s.GetInt(p, -1) == -1; };
    // The text "true" taken as a bool would give the same result as the default; the warning
    // checked in the loop is what tells them apart.
    const Getter asBool = [](const Settings& s, const char* p) { return s.GetBool(p, true); };
    const Getter asString = [](const Settings& s, const char* p) { return s.GetString(p, "def") == "def"; };
    const Getter asFloat = [](const Settings& s, const char* p) { return s.GetFloat(p, -1.0f) == -1.0f; };
    struct Row { const char* path; Getter get; };
    // Includes a whole object, server, read as a text: a path that stops too early is a type
    // error, not a missing value.
    const Row rows[] = {
        {"ads.half", asInt},     {"ads.huge", asInt},      {"ads.nothing", asInt},     {"ads.flag", asBool},
        {"server.port", asBool}, {"ads.name", asString},   {"server", asString},       {"server.sdkBase", asFloat},
    };
    for (const auto& r : rows) {
        LogCapture log;
        EXPECT_TRUE(r.get(s, r.path)) << r.path;
        EXPECT_TRUE(log.Contains(std::string("warning: [Settings] '") + r.path + "'")) << r.path;
    }
}

TEST(Settings, BadFilesKeepTheCurrentValues) {
    test::TempDir dir;
    struct Row { const char* name; const char* text; const char* logged; };
    const Row rows[] = {
        {"malformed.json", "{\"server\": {\"sdkBase\": ", "is not valid JSON"},
        {"array.json", "[1, 2]", "must hold a JSON object"},
        {"text.json", "\"just text\"", "must hold a JSON object"},
        {"empty.json", "", "is not valid JSON"},
        {"missing.json", nullptr, "Cannot read settings file"},
    };
    for (const auto& r : rows) {
        auto file = dir / r.name;
        // A null text writes no file, which makes the row for the missing one.
        if (r.text) std::ofstream(file) << r.text;
        Settings s;
        // Set before the load, so it survives only if a failed load leaves the tree untouched.
        s.Set("server.sdkBase", "http://kept");
        LogCapture log;
        EXPECT_FALSE(s.LoadFile(file)) << r.name;
        EXPECT_TRUE(log.Contains(r.logged)) << r.name;
        // The message has to name the file as well as the reason.
        EXPECT_TRUE(log.Contains(file.string())) << r.name;
        EXPECT_EQ(s.GetString("server.sdkBase"), "http://kept") << r.name;
    }
}

// Keys and credentials never reach the log: neither as a value of the wrong
// type nor inside the parser's excerpt of a malformed file.
TEST(Settings, SecretsAreNeverLogged) {
    const std::string secret = "SECRET-api-0042";
    struct Row { std::string text; const char* read; const char* logged; };
    // The first two rows load, but hold the secret inside an array or object where a text is asked
    // for. The others fail to load: a missing comma, a broken escape right after the secret, and
    // 40 nested arrays around it.
    const Row rows[] = {
        {"{\"keys\": {\"sdkApiKey\": [\"" + secret + "\"]}}", "keys.sdkApiKey", "is of type array, not a string"},
        {"{\"keys\": {\"sdkApiKey\": {\"v\": \"" + secret + "\"}}}", "keys.sdkApiKey", "is of type object"},
        {"{\"keys\": {\"sdkApiKey\": \"" + secret + "\" \"geoipUserId\": 1}}", nullptr, "is not valid JSON at byte"},
        {"{\"keys\": {\"sdkApiKey\": \"" + secret + "\\u00zz\"}}", nullptr, "is not valid JSON at byte"},
        {std::string(40, '[') + "\"" + secret + "\"" + std::string(40, ']'), nullptr, "nested deeper than"},
    };
    for (const Row& r : rows) {
        LogCapture log;
        Settings s;
        bool loaded = s.LoadText(r.text, "settings.json");
        // Rows without a path to read are those whose text must be refused.
        if (r.read) {
            ASSERT_TRUE(loaded) << r.text;
            EXPECT_EQ(s.GetString(r.read, "def"), "def");
        } else {
            EXPECT_FALSE(loaded) << r.text;
        }
        EXPECT_TRUE(log.Contains(r.logged)) << (log.Lines().empty() ? "no log line" : log.Lines().back());
        // Looks for the first part of the secret only, so a shortened excerpt would be caught too.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST(Settings, LoadingAFileReplacesEarlierValues) {
    test::TempDir dir;
    std::ofstream(dir / "settings.json") << kSample;
    Settings s;
    // Not in the sample, so it would still be found if loading merged the file into the old tree.
    s.Set("old.value", 1);
    ASSERT_TRUE(s.LoadFile(dir / "settings.json"));
    EXPECT_FALSE(s.Has("old.value"));
    EXPECT_EQ(s.GetInt("server.port"), 8080);
}

TEST(Settings, SetCreatesTheObjectsOnTheWay) {
    Settings s;
    s.Set("ads.rewarded.fill", true);
    // The second Set must add to the rewarded object made by the first one, not replace it.
    s.Set("ads.rewarded.delay", 1.5);
    EXPECT_TRUE(s.GetBool("ads.rewarded.fill"));
    EXPECT_EQ(s.GetFloat("ads.rewarded.delay"), 1.5f);

    s.Set("server", "plain");
    s.Set("server.sdkBase", "http://x");  // an object takes the place of the text
    EXPECT_EQ(s.GetString("server.sdkBase"), "http://x");

    LogCapture log;
    s.Set("bad..path", 1);
    EXPECT_TRUE(log.Contains("Invalid settings path"));
    // A refused path leaves nothing behind, not even an object for its first step.
    EXPECT_FALSE(s.Values().contains("bad"));
}

TEST(Settings, CurrentIsOneInstancePerProcess) {
    // A copy, not a reference: the instance is shared by the whole process, and the last line puts
    // its old values back for other tests.
    Settings saved = Settings::Current();
    Settings::Current().Set("server.sdkBase", "http://current");
    EXPECT_EQ(&Settings::Current(), &Settings::Current());
    EXPECT_EQ(Settings::Current().GetString("server.sdkBase"), "http://current");
    Settings::Current() = saved;
}

} // namespace
} // namespace eng
