/*
 * Lays out text with real fonts and checks the resulting runs: their text, line, position, size
 * and font face. A run is a stretch of one line in a single style, so a line can consist of
 * several. Most checks compare against the font cache's own measurements instead of fixed pixel
 * numbers, which keeps them independent of the font's exact widths. The last test draws a layout
 * and reads the pixels back for colour, alpha and shadow.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::Near;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_device = test::Headless();
        ASSERT_TRUE(m_device);
        m_fonts = std::make_unique<FontCache>(*m_device);
    }
    // Layout needs the fonts for measuring; the device comes in when a layout is drawn.
    TextLayout Lay(std::string_view text, TextLayoutDef def = {}) { return TextLayout::Build(*m_fonts, text, def); }
    // Joins the runs of one line in order, which hides where the style changes. A line without
    // runs, such as one after a trailing break, gives an empty string.
    std::string LineText(const TextLayout& layout, int line) {
        std::string s;
        for (const auto& run : layout.Runs())
            if (run.line == line) s += run.text;
        return s;
    }
    // Declared first so that the font cache, built on this device, is destroyed before it.
    std::unique_ptr<RenderDevice> m_device;
    std::unique_ptr<FontCache> m_fonts;
};

// A single unwrapped line has no rounding or padding of its own: its width is the measured width
// and its height the font's height. Longer or bold text has to come out wider.
TEST_F(TextLayoutTest, OneLineMeasuresLikeItsRun) {
    const TextLayout layout = Lay("Score", {.fontSize = 30});
    ASSERT_EQ(layout.Runs().size(), 1u);
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FLOAT_EQ(layout.Size().x, static_cast<float>(m_fonts->MeasureWidth(FontFace::Regular, 30, false, "Score")));
    EXPECT_FLOAT_EQ(layout.Size().y, static_cast<float>(m_fonts->Metrics(FontFace::Regular, 30).height));
    EXPECT_GT(Lay("Score 12345", {.fontSize = 30}).Size().x, layout.Size().x);
    EXPECT_GT(Lay("Score", {.fontSize = 30, .bold = true}).Size().x, layout.Size().x);
}

TEST_F(TextLayoutTest, EmptyTextHasNoRuns) {
    const TextLayout layout = Lay("", {.boxWidth = 50, .boxHeight = 20});
    EXPECT_TRUE(layout.Runs().empty());
    EXPECT_EQ(layout.Size(), Vec2(0, 0));
    // The box keeps the requested size even though the text takes up none of it.
    EXPECT_EQ(layout.Box(), Vec2(50, 20));
    m_device->Clear(Color::Black());
    // Drawing a layout without runs has to be accepted; there's nothing to check in the image.
    layout.Draw(*m_device, *m_fonts, {});
}

TEST_F(TextLayoutTest, LineBreaksAndSpacing) {
    const TextLayout one = Lay("a", {.fontSize = 20});
    const TextLayout two = Lay("a\nb", {.fontSize = 20});
    const TextLayout spaced = Lay("a\nb", {.fontSize = 20, .lineSpacing = 2});
    EXPECT_EQ(two.LineCount(), 2);
    // Distance from one line to the next. The first line counts with its full height and each
    // further one adds a skip, so line spacing stretches the gaps and not the first line: two
    // lines at spacing 2 are one height plus two skips.
    const float skip = static_cast<float>(m_fonts->Metrics(FontFace::Regular, 20).lineSkip);
    EXPECT_FLOAT_EQ(two.Size().y, one.Size().y + skip);
    EXPECT_FLOAT_EQ(spaced.Size().y, one.Size().y + 2 * skip);
    EXPECT_EQ(Lay("a\n", {}).LineCount(), 2) << "a trailing break starts an empty line";
    EXPECT_EQ(Lay("a\n\nb", {}).LineCount(), 3);
    // A carriage return with a newline is one break, not two.
    EXPECT_EQ(Lay("a\r\nb", {}).LineCount(), 2);
}

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheBox) {
    const TextLayout layout = Lay("one two three four five six", {.fontSize = 20, .boxWidth = 90});
    EXPECT_GT(layout.LineCount(), 2);
    for (const auto& run : layout.Runs()) {
        // Half a pixel of slack for rounding in the positions.
        EXPECT_LE(run.x + run.w, 90.5f) << run.text;
        EXPECT_NE(run.text.front(), ' ') << "no line starts with the space it wrapped at";
    }
    // The space the line broke at belongs to neither line, so there's none at the end here either.
    EXPECT_EQ(LineText(layout, 0), "one two");
    // With wrapping off the box no longer limits the line, which may run past its width.
    EXPECT_EQ(Lay("one two three", {.fontSize = 20, .boxWidth = 90, .wrap = false}).LineCount(), 1);
}

// A text that pops in or pulses is laid out at every scale on the way; it
// keeps the lines it has at rest instead of re-wrapping as its pixel size
// rounds (an overlong word is split the same way too).
TEST_F(TextLayoutTest, AScaledTextKeepsItsRestLines) {
    const char* text = "Wanna know the story behind this cocktail & Rock Band? Supercalifragilistic!";
    // Turns a layout into its lines of text, so two layouts compare by where they break and not by
    // pixel positions.
    auto lines = [&](const TextLayout& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.LineCount(); ++i) out.push_back(LineText(l, i));
        return out;
    };
    const auto rest = lines(Lay(text, {.fontSize = 40, .boxWidth = 300, .bold = true}));
    // The text must really wrap, or the comparisons below would hold trivially.
    ASSERT_GT(rest.size(), 2u);
    for (float s : {0.04f, 0.13f, 0.37f, 0.58f, 0.81f, 1.13f}) {
        // Font size and box shrink by the same factor, and the rest scale lets the layout undo it.
        // At 0.37 the font is 14.8 and the box 111; divided by 0.37 they are 40 and 300 again, the
        // values the lines were chosen with. Without it, rounding 14.8 to a whole pixel size would
        // change the word widths against the box.
        const TextLayoutDef def{.fontSize = 40 * s, .boxWidth = 300 * s, .bold = true, .restScale = {s, s}};
        EXPECT_EQ(lines(Lay(text, def)), rest) << "scale " << s;
    }
}

// With no space to break at, the word is cut between letters. Joining the lines gives back the
// word exactly, so no letter is lost or repeated and no hyphen is added.
TEST_F(TextLayoutTest, OverlongWordIsSplitByCharacters) {
    const TextLayout layout = Lay("abcdefghijklmnopqrstuvwxyz", {.fontSize = 20, .boxWidth = 60});
    EXPECT_GT(layout.LineCount(), 3);
    std::string all;
    for (int i = 0; i < layout.LineCount(); ++i) all += LineText(layout, i);
    EXPECT_EQ(all, "abcdefghijklmnopqrstuvwxyz");
    for (const auto& run : layout.Runs()) EXPECT_LE(run.x + run.w, 60.5f);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
    const TextLayoutDef base{.fontSize = 20, .boxWidth = 180, .boxHeight = 100};
    // Measured once with the default alignment; the text's size doesn't depend on where it sits in
    // the box.
    const float w = Lay("mid", base).Size().x;
    const float h = Lay("mid", base).Size().y;
    const struct {
        HAlign hAlign;
        VAlign vAlign;
        float x, y;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Middle, (180 - w) / 2, (100 - h) / 2},
        {HAlign::Right, VAlign::Bottom, 180 - w, 100 - h},
    };
    for (const auto& c : cases) {
        // A copy, so one row's alignment doesn't carry over into the next.
        TextLayoutDef def = base;
        def.hAlign = c.hAlign;
        def.vAlign = c.vAlign;
        const TextLayout layout = Lay("mid", def);
        ASSERT_EQ(layout.Runs().size(), 1u);
        EXPECT_FLOAT_EQ(layout.Runs()[0].x, c.x) << static_cast<int>(c.hAlign);
        EXPECT_FLOAT_EQ(layout.Runs()[0].y, c.y) << static_cast<int>(c.vAlign);
    }
    // Each line is aligned on its own.
    const TextLayout lines = Lay("wide line\nx", {.fontSize = 20, .hAlign = HAlign::Right});
    const auto& runs = lines.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].x + runs[0].w, runs[1].x + runs[1].w);
    EXPECT_EQ(lines.Box(), lines.Size()) << "no box: the text's own size";
}

// A run's y is its top, so the smaller text starts lower: adding each font's ascent has to give
// the same baseline. The second run begins where the first one ends.
TEST_F(TextLayoutTest, SizeTagsShareTheBaseline) {
    const TextLayout layout = Lay("<size=60>Big</size>small", {.fontSize = 20});
    ASSERT_EQ(layout.Runs().size(), 2u);
    const auto& big = layout.Runs()[0];
    const auto& small = layout.Runs()[1];
    EXPECT_EQ(big.pixelSize, 60);
    EXPECT_EQ(small.pixelSize, 20);
    EXPECT_FLOAT_EQ(small.x, big.w);
    const float bigBaseline = big.y + m_fonts->Metrics(FontFace::Regular, 60).ascent;
    const float smallBaseline = small.y + m_fonts->Metrics(FontFace::Regular, 20).ascent;
    EXPECT_FLOAT_EQ(bigBaseline, smallBaseline);

    const TextLayout scaled = Lay("<size=40>x</size>", {.fontSize = 10, .tagScale = 0.5f});
    // The tag's 40 times the tag scale 0.5. The base font size of 10 plays no part, since the tag
    // replaces it.
    EXPECT_EQ(scaled.Runs()[0].pixelSize, 20) << "tag sizes follow the caller's scale";
}

TEST_F(TextLayoutTest, CjkRunsUseTheCjkFontAndBreakBetweenCharacters) {
    // The text splits where the font has to change. The space stays with the Latin run before it.
    const TextLayout layout = Lay("Score 分数", {.fontSize = 24});
    ASSERT_EQ(layout.Runs().size(), 2u);
    EXPECT_EQ(layout.Runs()[0].text, "Score ");
    EXPECT_EQ(layout.Runs()[0].face, FontFace::Regular);
    EXPECT_EQ(layout.Runs()[1].text, "分数");
    EXPECT_EQ(layout.Runs()[1].face, FontFace::Cjk);

    // Characters about 24 pixels wide take 72 for three, and a fourth would pass 80. Eight
    // characters at three a line need three lines, though there's no space to break at.
    const TextLayout wrapped = Lay("一二三四五六七八", {.fontSize = 24, .boxWidth = 80});
    EXPECT_GE(wrapped.LineCount(), 3);
    EXPECT_EQ(LineText(wrapped, 0), "一二三");
}

TEST_F(TextLayoutTest, RichTextOffShowsTags) {
    // The tags are plain characters here, so they neither vanish nor start a new run.
    const TextLayout layout = Lay("<b>x</b>", {.richText = false});
    ASSERT_EQ(layout.Runs().size(), 1u);
    EXPECT_EQ(layout.Runs()[0].text, "<b>x</b>");
}

TEST_F(TextLayoutTest, DrawsInColourWithAlphaAndShadow) {
    const TextLayout layout = Lay("<color=red>Red</color> WWW", {.fontSize = 40});
    ASSERT_EQ(layout.Runs().size(), 2u);
    const auto& red = layout.Runs()[0];
    const auto& rest = layout.Runs()[1];

    // Takes the highest value within a run's columns because glyph edges are blended; the full
    // colour shows only inside a stroke. The columns are cut to whole pixels, and the 80 rows
    // cover the text drawn at y = 10.
    auto strongest = [](const PixelImage& image, float x0, float x1, auto channel) {
        float best = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) best = std::max(best, channel(image.At(x, y)));
        return best;
    };
    // The difference of two channels is zero for black, white and grey, so it picks out the hue
    // and not the brightness.
    auto redOf = [](const Color& c) { return c.r - c.g; };
    auto greenOf = [](const Color& c) { return c.g - c.r; };

    m_device->Clear(Color::Black());
    // The base colour is green and the tag says red, so each run shows which of the two it used.
    // Run positions are relative to the origin, hence the 10 added below.
    layout.Draw(*m_device, *m_fonts, {.origin = {10, 10}, .color = Color(0, 1, 0)});
    PixelImage image = m_device->ReadPixels();
    EXPECT_GT(strongest(image, 10 + red.x, 10 + red.x + red.w, redOf), 0.95f) << "tag colour";
    EXPECT_GT(strongest(image, 10 + rest.x, 10 + rest.x + rest.w, greenOf), 0.95f) << "base colour";
    // The tag's colour must end with the tag and not leak into the rest of the line.
    EXPECT_LT(strongest(image, 10 + rest.x, 10 + rest.x + rest.w, redOf), 0.05f);

    m_device->Clear(Color::Black());
    layout.Draw(*m_device, *m_fonts, {.origin = {10, 10}, .color = Color(0, 1, 0), .alpha = 0.5f});
    image = m_device->ReadPixels();
    // Full green at alpha 0.5 over black leaves half of it.
    EXPECT_NEAR(strongest(image, 10 + rest.x, 10 + rest.x + rest.w, greenOf), 0.5f, 0.02f);

    // A white shadow far below the text shows where there was no text before.
    m_device->Clear(Color::Black());
    layout.Draw(*m_device, *m_fonts,
                {.origin = {10, 10}, .color = Color(0, 1, 0), .shadow = true, .shadowOffset = {0, 100},
                 .shadowColor = Color::White()});
    image = m_device->ReadPixels();
    int shadow = 0;
    // Origin 10 plus offset 100 puts the shadow's top at y = 110, well below the green text, so
    // white pixels here can come from the shadow alone.
    for (int y = 110; y < 180; ++y)
        for (int x = 0; x < 200; ++x) shadow += Near(image.At(x, y), Color::White(), 0.02f);
    EXPECT_GT(shadow, 50);
}

} // namespace
} // namespace eng
