/*
 * Checks the rich text parser by flattening the spans it returns into one short string and
 * comparing that with a hand-written one. The table drives tag parsing through that string form,
 * while the later tests cover the path that leaves tags alone and the colour parser on its own.
 */
#include "platform/render/RichText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace eng {
namespace {

// Attributes come out in a fixed order, bold, size, colour, whatever order the tags were nested
// in, so expected strings must follow it. An empty list gives "", which differs from a single
// empty span, shown as "['']".
std::string Show(const std::vector<TextSpan>& spans) {
    std::ostringstream s;
    for (const TextSpan& span : spans) {
        s << "[";
        if (span.style.bold) s << "b ";
        if (span.style.size) s << "size=" << *span.style.size << " ";
        if (span.style.color) s << "color=" << span.style.color->ToHex() << " ";
        // The quotes make spaces at a span's edges count: 'a ' and 'a' do not match.
        s << "'" << span.text << "']";
    }
    return s.str();
}

TEST(RichText, ParseTable) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Colours are expected with eight digits even when the input has six, so #FF8000 is listed as
    // #FF8000FF. A rejected opening tag leaves its closing tag as text too, and both join the text
    // around them in a single span.
    const Case cases[] = {
        {"", ""},
        {"plain text", "['plain text']"},
        {"a <b>bold</b> word", "['a '][b 'bold'][' word']"},
        {"<size=48>big</size>", "[size=48 'big']"},
        {"<size=12.5>x</size>", "[size=12.5 'x']"},
        // a space after '=' is allowed (the endless game-over score, "<size= 420>57</size>")
        {"<size= 420>57</size>", "[size=420 '57']"},
        {"<color=#FF8000>o</color>", "[color=#FF8000FF 'o']"},
        {"<color=#FF800080>o</color>", "[color=#FF800080 'o']"},
        {"<color=red>r</color>", "[color=#FF0000FF 'r']"},
        {"<color=\"blue\">q</color>", "[color=#0000FFFF 'q']"},
        // nesting: inner wins for size and colour, bold adds
        {"<color=red>a<size=20>b<b>c</b></size>d</color>",
         "[color=#FF0000FF 'a'][size=20 color=#FF0000FF 'b'][b size=20 color=#FF0000FF 'c'][color=#FF0000FF 'd']"},
        {"<size=10>a<size=20>b</size>c</size>", "[size=10 'a'][size=20 'b'][size=10 'c']"},
        // closing out of order closes the innermost of its own kind
        {"<b><size=9>x</b>y</size>", "[b size=9 'x'][size=9 'y']"},
        // an unclosed tag runs to the end
        {"<b>open", "[b 'open']"},
        // unknown tags and bad values stay as typed
        {"<i>it</i>", "['<i>it</i>']"},
        {"<color=#GG0000>x</color>", "['<color=#GG0000>x</color>']"},
        {"<color=#FFF>x", "['<color=#FFF>x']"},
        {"<color=>x", "['<color=>x']"},
        {"<color=#FF0000", "['<color=#FF0000']"},
        {"<color=notacolour>x", "['<color=notacolour>x']"},
        {"<size=0>x", "['<size=0>x']"},
        {"<size=-3>x", "['<size=-3>x']"},
        {"<size=1x>x", "['<size=1x>x']"},
        {"</b>stray", "['</b>stray']"},
        {"a < b > c", "['a < b > c']"},
        {"1 < 2 <b>yes</b>", "['1 < 2 '][b 'yes']"},
        {"<<b>x</b>", "['<'][b 'x']"},
        {"<B>caps</B>", "['<B>caps</B>']"},
        {"<b></b>", ""},
        {"line\n<b>two</b>", "['line\n'][b 'two']"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the input identifies the row.
    for (const Case& c : cases) EXPECT_EQ(Show(RichText::Parse(c.input)), c.expected) << "input: " << c.input;
}

TEST(RichText, PlainKeepsTags) {
    // Parse would turn this same input into "[b 'x']".
    EXPECT_EQ(Show(RichText::Plain("<b>x</b>")), "['<b>x</b>']");
    EXPECT_TRUE(RichText::Plain("").empty());
}

TEST(RichText, ColorValues) {
    EXPECT_EQ(RichText::ParseColor("#00ff0080"), Color::Bytes(0, 255, 0, 128));
    EXPECT_EQ(RichText::ParseColor("orange"), Color::Bytes(255, 165, 0));
    EXPECT_EQ(RichText::ParseColor("grey"), RichText::ParseColor("gray"));
    EXPECT_FALSE(RichText::ParseColor("00FF00")) << "hex needs its #";
    EXPECT_FALSE(RichText::ParseColor(""));
    // Names are case-sensitive, since "red" is accepted in the table above, whereas hex digits may
    // be lower case, as in "#00ff0080".
    EXPECT_FALSE(RichText::ParseColor("Red"));
}

} // namespace
} // namespace eng
