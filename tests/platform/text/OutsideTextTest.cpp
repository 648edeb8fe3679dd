/*
 * Tests the helpers for text that comes from outside: JSON parsing with a nesting cap, a cut that
 * keeps UTF-8 characters whole, and a short printable excerpt for the log. Each test feeds one of
 * them hand-made input and shares no state with the others.
 */
#include "platform/text/OutsideText.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Depth 2 with square brackets and the default inner text gives [[1]].
std::string Nest(char open, char close, int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), open) + inner + std::string(static_cast<size_t>(depth), close);
}
} // namespace

TEST(OutsideText, JsonNestingIsCappedAndErrorsNeverQuoteTheText) {
    struct Row { std::string text; bool ok; const char* error; };
    // The first two rows pin the limit: kMaxTextNesting levels pass, one more fails.
    const Row rows[] = {
        {Nest('[', ']', kMaxTextNesting), true, ""},
        {Nest('[', ']', kMaxTextNesting + 1), false, "nested deeper than"},
        {Nest('[', ']', 100000), false, "nested deeper than"},
        {"{\"a\":" + Nest('[', ']', 50000, "{}") + "}", false, "nested deeper than"},
        {"{\"key\": \"hidden-value\" x}", false, "not valid JSON at byte"},
        {"", false, "not valid JSON at byte"},
        {"{\"a\": 1} // a comment", false, "not valid JSON"},
    };
    for (const Row& r : rows) {
        std::string error;
        auto j = ParseOutsideJson(r.text, false, &error);
        EXPECT_EQ(j.has_value(), r.ok) << r.text.substr(0, 40);
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
        EXPECT_EQ(error.find("hidden"), std::string::npos) << error;
    }
    // The second argument allows comments; the same text is refused above with false.
    EXPECT_TRUE(ParseOutsideJson("{\"a\": 1} // a comment", true).has_value());
}

TEST(OutsideText, CutsNeverSplitACharacter) {
    struct Row { std::string text; size_t most; std::string cut; };
    // The limit counts bytes. Two euro signs take 3 bytes each, so a limit of 4 falls inside the
    // second, and the cut goes back to 3.
    const Row rows[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a\xc3\xa9", 2, "a"},                // inside a two-byte character
        {"\xe2\x82\xac\xe2\x82\xac", 4, "\xe2\x82\xac"},
        {"\xf0\x9f\x8d\xb8", 3, ""},
        {"", 0, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(CutUtf8(r.text, r.most), r.cut) << r.text << " " << r.most;
}

TEST(OutsideText, LogExcerptsAreShortAndPrintable) {
    std::string junk = "\x1b[2J\x1b[31mred\x07\r\n\"q\" \\ \xff" + std::string(4u << 20, 'j');
    std::string e = LogExcerpt(junk, 32);
    EXPECT_EQ(e.rfind(std::to_string(junk.size()) + " bytes: \"", 0), 0u) << e;
    EXPECT_LT(e.size(), 200u);
    for (unsigned char c : e) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << e;
    EXPECT_NE(e.find("\\x1b[2J"), std::string::npos) << e;
    EXPECT_NE(e.find("\\\"q\\\" \\\\ \\xff"), std::string::npos) << e;
    // The dots after the closing quote mark a shortened text; the short one below has none.
    EXPECT_EQ(e.substr(e.size() - 4), "\"...");
    EXPECT_EQ(LogExcerpt("short"), "5 bytes: \"short\"");
}
