/*
 * Checks the stateless helpers of TzGameUtil by tables of input and expected output: ordinals,
 * colours to and from hex text, and the scale that fits a sprite to the screen. Bad input must
 * give a fixed result and a log line.
 */
#include "Technologies/TzGameUtil/TzGameUtil.h"

#include "platform/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using eng::Color;

TEST(TzGameUtil, Ordinals) {
    struct Row { int n; const char* want; };
    // The teens take "th" even after a hundred (112), while 101 goes back to "st"; negative
    // numbers take "th" whatever their last digit.
    const Row rows[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"}, {12, "12th"},
                        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {112, "112th"}, {0, "0th"},   {-1, "-1th"},
                        {101, "101st"}, {-21, "-21th"}};
    for (const auto& r : rows) EXPECT_EQ(TzGameUtil::Ordinal(r.n), r.want) << r.n;
}

TEST(TzGameUtil, HexBothWays) {
    EXPECT_EQ(TzGameUtil::ColorToHex(Color::Bytes(255, 128, 0, 7)), "FF8000");
    struct Row { const char* hex; Color want; };
    const Row rows[] = {
        {"FF000080", Color::Bytes(255, 0, 0, 128)},
        {"00FF00", Color::Bytes(0, 255, 0, 255)},
        {"00ff00aa", Color::Bytes(0, 255, 0, 170)},
        {"0000FF1", Color::Bytes(0, 0, 255, 255)}, // seven characters: alpha stays "ff"
    };
    for (const auto& r : rows) EXPECT_EQ(TzGameUtil::HexToColor(r.hex), r.want) << r.hex;
    // "#FF0000" has seven characters, a length accepted above, so it is the '#' that makes it
    // fail.
    for (std::string s : {"1234", "", "GG0000", "#FF0000"}) {
        eng::LogCapture log;
        EXPECT_EQ(TzGameUtil::HexToColor(s), Color::White()) << s;
        EXPECT_TRUE(log.Contains("is not a colour")) << s;
    }
    EXPECT_EQ(TzGameUtil::ColorToHex(TzGameUtil::HexToColor("1CB58D")), "1CB58D");
}

TEST(TzGameUtil, ScaleSpriteToFitScreen) {
    eng::Screen::Set(1080, 2340);
    eng::World w;
    auto* o = w.CreateObject("Bg");
    // The y scale is 2 and x is that times 1080/2340, about 0.923; the sprite's width of 100 has
    // no part in the expected values.
    TzGameUtil::ScaleSpriteToFitScreen({100, 1218}, o);
    EXPECT_NEAR(o->transform.localScale.y, 2.0f, 1e-5);
    EXPECT_NEAR(o->transform.localScale.x, 2.0f * 1080 / 2340, 1e-5);
    eng::LogCapture log;
    TzGameUtil::ScaleSpriteToFitScreen({100, 0}, o);
    EXPECT_NEAR(o->transform.localScale.y, 2.0f, 1e-5) << "a zero height changes nothing";
    EXPECT_TRUE(log.Contains("zero height"));
}
