// The stored geo-IP answer read from a parsed reply.
#include "Technologies/TzGeoip/GeoipDb.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// An earlier success with every checked field filled, so a test can tell whether a reply replaced
// the country or left it alone.
GeoipDb Stored() {
    GeoipDb db;
    db.isDetectSuccess = true;
    db.country.iso_code = "FR";
    db.country.geoname_id = "3017382";
    db.country.names.en = "France";
    return db;
}
} // namespace

TEST(GeoipDb, AReplyWithACountryCodeIsASuccess) {
    GeoipDb db;
    // The hyphenated keys zh-CN and pt-BR land in zh_CN and pt_BR. The continent and the extra
    // "it" name are further members that must not spoil the reply.
    json reply = json::parse(R"({"continent":{"code":"EU"},"country":{"iso_code":"DE","geoname_id":2921044,
        "names":{"ja":"ドイツ","es":"Alemania","zh-CN":"德国","en":"Germany","de":"Deutschland","fr":"Allemagne",
                 "pt-BR":"Alemanha","ru":"Германия","it":"Germania"}}})");
    db.SaveToDisk(&reply);
    EXPECT_TRUE(db.isDetectSuccess);
    EXPECT_EQ(db.country.iso_code, "DE");
    EXPECT_EQ(db.country.geoname_id, "2921044") << "a numeric id is kept as its decimal text";
    const GeoipData::Names& n = db.country.names;
    EXPECT_EQ(n.ja, "ドイツ");
    EXPECT_EQ(n.es, "Alemania");
    EXPECT_EQ(n.zh_CN, "德国");
    EXPECT_EQ(n.en, "Germany");
    EXPECT_EQ(n.de, "Deutschland");
    EXPECT_EQ(n.fr, "Allemagne");
    EXPECT_EQ(n.pt_BR, "Alemanha");
    EXPECT_EQ(n.ru, "Германия");
}

// The new country replaces the old one as a whole. Merging member by member would leave Japan with
// the French id 3017382 and the name "France". A missing id is accepted and stored as empty text.
TEST(GeoipDb, MissingNamesStayEmptyAndReplaceTheOldOnes) {
    GeoipDb db = Stored();
    json reply = json::parse(R"({"country":{"iso_code":"JP","names":{"en":"Japan"}}})");
    db.SaveToDisk(&reply);
    EXPECT_TRUE(db.isDetectSuccess);
    EXPECT_EQ(db.country.iso_code, "JP");
    EXPECT_EQ(db.country.geoname_id, "");
    EXPECT_EQ(db.country.names.en, "Japan");
    EXPECT_EQ(db.country.names.fr, "");
}

// The stored record starts as a success, so each row must turn the flag to false while the country
// stays FR. A later reader can thus see that the last lookup failed and still use the earlier
// answer.
TEST(GeoipDb, AReplyWithoutACountryCodeIsAFailureThatKeepsTheCountry) {
    struct Row {
        const char* name;
        const char* reply; ///< nullptr: no body at all
    } rows[] = {
        {"no body", nullptr},
        {"no country", R"({"continent":{"code":"EU"}})"},
        {"no code", R"({"country":{"geoname_id":1,"names":{"en":"Somewhere"}}})"},
        {"an empty code", R"({"country":{"iso_code":"","names":{"en":"Somewhere"}}})"},
        {"a null code", R"({"country":{"iso_code":null}})"},
        {"a country that is a text", R"({"country":"DE"})"},
        {"an array", R"([{"country":{"iso_code":"DE"}}])"},
    };
    for (const Row& r : rows) {
        GeoipDb db = Stored();
        // Without a body the pointer passed is null, and the empty json here is just a
        // placeholder. That differs from a body that parses but has no usable country, which the
        // other rows cover.
        json reply = r.reply ? json::parse(r.reply) : json();
        db.SaveToDisk(r.reply ? &reply : nullptr);
        EXPECT_FALSE(db.isDetectSuccess) << r.name;
        EXPECT_EQ(db.country.iso_code, "FR") << r.name;
        EXPECT_EQ(db.country.names.en, "France") << r.name;
    }
}

// Only a country code of two ASCII letters, a numeric id and printable names
// are taken; anything else is a failed lookup that keeps the earlier country.
TEST(GeoipDb, AnAnswerOutsideItsFormIsAFailure) {
    // 1 << 20 is 1048576 characters, far beyond the two a code may have.
    const std::string huge(1 << 20, 'A');
    // The reply is a std::string here because the first row is jotogether at run time from the
    // huge code.
    struct Row {
        const char* name;
        std::string reply;
    } rows[] = {
        {"a 1 MiB code", R"({"country":{"iso_code":")" + huge + R"("}})"},
        {"three letters", R"({"country":{"iso_code":"DEU"}})"},
        {"one letter", R"({"country":{"iso_code":"D"}})"},
        {"digits", R"({"country":{"iso_code":"12"}})"},
        {"a numeric code", R"({"country":{"iso_code":12}})"},
        {"letters outside ASCII", R"({"country":{"iso_code":"ÄÖ"}})"},
        {"a terminal escape", "{\"country\":{\"iso_code\":\"\\u001b[31m\"}}"},
        {"an id with letters", R"({"country":{"iso_code":"DE","geoname_id":"29x"}})"},
        {"a negative id", R"({"country":{"iso_code":"DE","geoname_id":-5}})"},
        {"a fractional id", R"({"country":{"iso_code":"DE","geoname_id":2.5}})"},
        {"an id of 13 digits", R"({"country":{"iso_code":"DE","geoname_id":"1234567890123"}})"},
        {"a forged log line in a name", R"({"country":{"iso_code":"DE","names":{"en":"x\nerror: forged"}}})"},
        {"a name with a carriage return", R"({"country":{"iso_code":"DE","names":{"fr":"x\rY"}}})"},
    };
    // One bad member refuses the whole reply: the id and name rows carry a valid code DE, yet FR
    // and its id must stay. Control characters are refused because a name with a line break could
    // pass for a separate log line once printed.
    for (const Row& r : rows) {
        GeoipDb db = Stored();
        json reply = json::parse(r.reply);
        eng::LogCapture log;
        db.SaveToDisk(&reply);
        EXPECT_FALSE(db.isDetectSuccess) << r.name;
        EXPECT_EQ(db.country.iso_code, "FR") << r.name;
        EXPECT_EQ(db.country.geoname_id, "3017382") << r.name;
        EXPECT_TRUE(log.Contains("[TzGeoip] the reply is refused")) << r.name;
    }
}

// Each ü takes two bytes in UTF-8, so the name is 200 bytes long. A cut at an odd byte would leave
// half a character at the end. Unlike a malformed name, an overlong one is shortened and the reply
// still counts as a success.
TEST(GeoipDb, ALongNameIsCutOnACharacter) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "ü";
    // In nested braces the json library reads a list of pairs that each begin with a string as an
    // object, so this builds the same shape as a parsed reply.
    json reply = {{"country", {{"iso_code", "de"}, {"geoname_id", "2921044"}, {"names", {{"en", name}}}}}};
    GeoipDb db;
    db.SaveToDisk(&reply);
    EXPECT_TRUE(db.isDetectSuccess);
    // A lower-case code is accepted and kept as it came, not turned into capitals.
    EXPECT_EQ(db.country.iso_code, "de");
    EXPECT_EQ(db.country.names.en, name.substr(0, GeoipDb::MaxNameBytes));
}
