/*
 * Checks the text and number helpers: brace lists to vectors, zero padding, rounding up, ordinals,
 * XML dumps and escaping. The helpers are called directly, without a host. The list parsers answer
 * a bad input with an empty optional and a log line instead of throwing, so those tests capture
 * the log as well as the result.
 */
#include "Technologies/TzTechUtil.h"

#include "Technologies/RemoteConfig.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(TzTechUtilIntList, BraceListsParseOrFailWhole) {
    struct Row {
        std::optional<std::string> text;
        std::optional<std::vector<int>> expected;
    };
    using V = std::vector<int>;
    // Braces are dropped wherever they stand, so "4}{0" joins up to 40. Empty pieces between
    // commas are skipped, but a piece holding just a space is not a number and fails the whole
    // list, as does a value too large for int.
    const Row rows[] = {
        {"{4,0,3,60,2,100}", V{4, 0, 3, 60, 2, 100}},
        {"{}", V{}},
        {"", V{}},
        {"{4,,0}", V{4, 0}},
        {"{4, 0}", V{4, 0}},
        {",4,0,", V{4, 0}},
        {"{-3,+2}", V{-3, 2}},
        {"4}{0", V{40}},
        {"{4, ,0}", std::nullopt},
        {"{4,x}", std::nullopt},
        {"{99999999999}", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        // A new capture for each row, so that the count of error lines starts from zero.
        eng::LogCapture log;
        auto got = TzTechUtil::ConvertStringtoIntArray(r.text);
        EXPECT_EQ(got, r.expected) << (r.text ? *r.text : "<none>");
        int errorLines = 0;
        for (const auto& l : log.Lines())
            if (l.find("ConvertStringtoIntArray exception: ") != std::string::npos) ++errorLines;
        EXPECT_EQ(errorLines, r.expected ? 0 : 1) << (r.text ? *r.text : "<none>");
    }
}

TEST(TzTechUtilLists, DoublesAndStrings) {
    EXPECT_EQ(TzTechUtil::ConvertStringtoDoubleArray("{1.5, -2,3e2}"), (std::vector<double>{1.5, -2, 300}));
    eng::LogCapture log;
    EXPECT_EQ(TzTechUtil::ConvertStringtoDoubleArray("{1.5,a}"), std::nullopt);
    EXPECT_TRUE(log.Contains("ConvertStringtoDoubleArray exception: "));
    // Without trimming, the blanks around an entry are kept: " b " stays three characters long.
    EXPECT_EQ(TzTechUtil::ConvertStringtoStringArray("{a, b }", false), (std::vector<std::string>{"a", " b "}));
    EXPECT_EQ(TzTechUtil::ConvertStringtoStringArray("{a, b }", true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TzTechUtil::ConvertStringtoStringArray(std::nullopt, true), std::nullopt);
    EXPECT_TRUE(log.Contains("ConvertStringtoStringArray exception: "));
}

TEST(TzTechUtilNumbers, PadRoundAndOrdinal) {
    EXPECT_EQ(TzTechUtil::PadZero(0, 4), "0000");
    EXPECT_EQ(TzTechUtil::PadZero(42, 4), "0042");
    EXPECT_EQ(TzTechUtil::PadZero(123, 2), "123");
    // The width counts digits and not the sign, so -7 at width 3 becomes -007. Numbers longer than
    // the width, such as 123 at 2, are not cut.
    EXPECT_EQ(TzTechUtil::PadZero(-7, 3), "-007");

    const std::vector<int> scale{0, 1, 3, 5, 10, 15, 20, 25, 30, 60, 90, 180};
    // 31 goes up to the next entry, 60, and 400 lies past the end and takes the last one, 180.
    for (auto [v, r] : {std::pair{0.f, 0}, {2.f, 3}, {31.f, 60}, {400.f, 180}})
        EXPECT_EQ(TzTechUtil::RoundUpToNearestNumber(v, scale), r) << v;
    EXPECT_EQ(TzTechUtil::RoundUpToNearestNumber(11.f, 5), 15);
    // With a step, 0 and -4 would round up to 0, but the result is the step itself, 5. An exact
    // negative multiple such as -5 is left alone.
    EXPECT_EQ(TzTechUtil::RoundUpToNearestNumber(0.f, 5), 5);
    EXPECT_EQ(TzTechUtil::RoundUpToNearestNumber(-4.f, 5), 5);
    EXPECT_EQ(TzTechUtil::RoundUpToNearestNumber(-5.f, 5), -5);

    // 11, 12, 13, 111 and 112 take "th" despite their last digit, while 21 and 101 follow it. The
    // negative number takes "th" too.
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},    {2, "2nd"},    {3, "3rd"},    {4, "4th"},
                                                    {11, "11th"},  {12, "12th"},  {13, "13th"},  {21, "21st"},
                                                    {101, "101st"}, {111, "111th"}, {112, "112th"}, {-1, "-1th"}};
    for (auto [n, text] : ordinals) EXPECT_EQ(TzTechUtil::Ordinal(n), text);
}

TEST(TzTechUtilXml, DumpHasNoDeclarationAndLogsOnlyWhenAsked) {
    RemoteConfig c;
    eng::LogCapture log;
    auto quiet = TzTechUtil::ConvertObjectToXmlString(c, std::string("cfg"), false);
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(log.Lines().empty());
    // rfind with position 0 tests only the start of the string: the dump opens with a line break
    // and then the root element.
    EXPECT_EQ(quiet->rfind("\n<RemoteConfig>", 0), 0u);
    EXPECT_EQ(quiet->find("<?xml"), std::string::npos);
    TzTechUtil::ConvertObjectToXmlString(c, std::string("cfg"), true);
    // Of the three line breaks, the last is the dump's own first character.
    EXPECT_TRUE(log.Contains("TzUtil.DumpObjectAsXml :: Printing Content for [ (RemoteConfig) cfg ] = \n\n\n<RemoteConfig>"));
}

TEST(TzTechUtilEscape, LiteralsEscapeControlCharactersBackslashAndQuote) {
    EXPECT_EQ(TzTechUtil::ReplaceString::StringLiteral("a\tb\n\"c\"\\\a\b\f\r\v"), "a\\tb\\n\\\"c\\\"\\\\\\a\\b\\f\\r\\v");
    // The length is given because a plain C string would end at the zero byte. That byte passes
    // through unescaped.
    EXPECT_EQ(TzTechUtil::ReplaceString::StringLiteral(std::string("x\0y", 3)), std::string("x\0y", 3));
    EXPECT_EQ(TzTechUtil::ReplaceString::CharLiteral('c'), "'c'");
    EXPECT_EQ(TzTechUtil::ReplaceString::CharLiteral('\''), "'\\''");
}

} // namespace
