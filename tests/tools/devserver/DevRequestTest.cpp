/*
 * Pins down how DecodeForm turns a form body into ordered pairs and how a DevRequest finds headers
 * and fields by name.
 */
#include "devserver/DevRequest.h"

#include <gtest/gtest.h>

using namespace devserver;

// A name without a value gets an empty one, empty parts between ampersands are skipped, and an
// incomplete percent escape stays as written.
TEST(DevRequestForm, DecodesInOrder) {
    struct Row {
        const char* body;
        Pairs form;
    } rows[] = {
        {"", {}},
        {"key=cc_tamblo&environment=live", {{"key", "cc_tamblo"}, {"environment", "live"}}},
        {"a=x+y%20z", {{"a", "x y z"}}},
        {"c=%C3%A9%26%3D", {{"c", "\xC3\xA9&="}}},
        {"flag&empty=&&x=1", {{"flag", ""}, {"empty", ""}, {"x", "1"}}},
        {"bad=%4&tail=%", {{"bad", "%4"}, {"tail", "%"}}},
        {"z=2&a=1", {{"z", "2"}, {"a", "1"}}},
    };
    for (const Row& r : rows) EXPECT_EQ(DecodeForm(r.body), r.form) << "body: " << r.body;
}

// With a repeated field the first value counts, and a missing field reads as empty, so only
// HasField can tell missing from empty.
TEST(DevRequestLookup, HeadersIgnoreCaseFieldsDoNot) {
    DevRequest r;
    r.headers = {{"Api_Key", "K"}, {"X-Vardune-API-Key", "A"}};
    r.form = {{"key", "1"}, {"key", "2"}};
    EXPECT_EQ(r.Header("api_key"), "K");
    EXPECT_EQ(r.Header("x-vardune-api-key"), "A");
    EXPECT_FALSE(r.HasHeader("api_ke"));
    EXPECT_EQ(r.Field("key"), "1");
    EXPECT_FALSE(r.HasField("Key"));
    EXPECT_EQ(r.Field("missing"), "");
}
