// The stored geo-IP answer read from a parsed reply.
#include "Technologies/TzGeoip/GeoipDb.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// A record left by an earlier success, so that a test can tell what a new reply replaces from what
// it leaves alone.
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
    // The keys zh-CN and pt-BR land in fields spelled with an underscore. The continent and the
    // "it" name are extra content that must not disturb the reading.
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

TEST(GeoipDb, MissingNamesStayEmptyAndReplaceTheOldOnes) {
    GeoipDb db = Stored();
    json reply = json::parse(R"({"country":{"iso_code":"JP","names":{"en":"Japan"}}})");
    db.SaveToDisk(&reply);
    EXPECT_TRUE(db.isDetectSuccess);
    EXPECT_EQ(db.country.iso_code, "JP");
    // The stored record had the id 3017382 and the French name France. A success replaces the
    // country as a whole, since leftovers would mix two countries in one record.
    EXPECT_EQ(db.country.geoname_id, "");
    EXPECT_EQ(db.country.names.en, "Japan");
    EXPECT_EQ(db.country.names.fr, "");
}

// A success needs a non-empty text at country.iso_code of a top-level object. Anything else clears
// the flag but keeps the last known country, so an unusable reply does not lose an earlier answer.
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
        // Built anew for each row with the flag set, so a false flag afterwards can only come from
        // this SaveToDisk.
        GeoipDb db = Stored();
        json reply = r.reply ? json::parse(r.reply) : json();
        // No body is passed as a null pointer, which SaveToDisk must accept.
        db.SaveToDisk(r.reply ? &reply : nullptr);
        EXPECT_FALSE(db.isDetectSuccess) << r.name;
        EXPECT_EQ(db.country.iso_code, "FR") << r.name;
        EXPECT_EQ(db.country.names.en, "France") << r.name;
    }
}
