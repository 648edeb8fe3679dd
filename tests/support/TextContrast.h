#pragma once
// How readable the texts of the frame on screen are: every drawn text run's
// colour against the pixels behind it, those pixels taken from the same frame
// drawn once more without any text (the glyphs, their shadows and outlines
// left out). Contrast is the ratio of relative luminances (sRGB), 1..21;
// 3 is the least a large label should have.
#include "play/Bland.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/DrawnBoxes.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {

inline float Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

inline float ContrastOf(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }

/// Whether `o` or one of its parents is a button that cannot be pressed.
inline bool OnALockedButton(const GameObject* o) {
    for (; o; o = o->Parent())
        if (const Button* b = o->GetComponent<Button>(); b && b->enabled() && !b->interactable) return true;
    return false;
}

struct TextReading {
    std::string path;  ///< the text's object
    std::string words; ///< the run measured
    float contrast = 21;
};

/// Draws the frame as it is now, then again without its texts, and measures
/// each visible run (alpha at least `minAlpha`, inside the screen, not shrunk
/// to nothing, not in the camera's picture while an overlay blurs it, not
/// under an image drawn over its whole box, not on a locked button) against
/// the median luminance of the pixels its box covers in the text-less
/// picture. The pictures are written to `dir` (`<name>.png` with the texts,
/// `<name>_bare.png` without). Sorted, lowest contrast first.
inline std::vector<TextReading> ReadTexts(GameHarness& g, const std::filesystem::path& dir, const std::string& name,
                                          float minAlpha = 0.5f) {
    const auto shown = dir / (name + ".png"), bare = dir / (name + "_bare.png");
    std::vector<TextReading> out;
    if (!g.app().Screenshot(shown.string())) return out;
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer) return out;
    const bool blurred = Bland::instance && Bland::instance->enabled() && Bland::BlurRadius > 0;
    struct Run {
        std::string path, words;
        Color color;
        Box box;
    };
    std::vector<Run> runs;
    std::vector<Text*> texts;
    const auto& items = renderer->LastList().Items();
    // Whether an image drawn later lies over the whole box: a veil, a dimmer
    // or a board put in front of the text on purpose.
    auto covered = [&](size_t i, const Box& box) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            const DrawItem& o = items[j];
            if (o.kind != DrawItem::Kind::Image || o.color.a < 0.3f) continue;
            const Box b = BoxOf(o);
            if (b.x0 <= box.x0 && b.y0 <= box.y0 && b.x1 >= box.x1 && b.y1 >= box.y1) return true;
        }
        return false;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (it.kind != DrawItem::Kind::Text || !it.object) continue;
        if (Text* t = it.object->GetComponent<Text>(); t && t->enabled()) texts.push_back(t);
        const Box box = BoxOf(it);
        // Shrunk away (a button at scale 0), or behind the camera's blur: not there to read.
        if (box.Width() < 1 || box.Height() < 1) continue;
        if (blurred && it.layer == DrawLayer::Camera) continue;
        if (covered(i, box)) continue;
        // A locked button's label is greyed out on purpose: it cannot be pressed.
        if (OnALockedButton(it.object)) continue;
        const TextLayout layout = LayoutOf(it);
        for (const auto& r : layout.Runs()) {
            Color c = r.color ? *r.color : it.color;
            if (r.color) c.a *= it.color.a;
            if (c.a < minAlpha || r.w < 1 || r.h < 1) continue;
            // Only the words: spaces have no ink to read.
            if (r.text.find_first_not_of(" \t") == std::string::npos) continue;
            runs.push_back({it.object->Path(), r.text, c, {box.x0 + r.x, box.y0 + r.y, box.x0 + r.x + r.w, box.y0 + r.y + r.h}});
        }
    }
    for (Text* t : texts) t->SetEnabled(false);
    const bool drawn = g.app().Screenshot(bare.string());
    for (Text* t : texts) t->SetEnabled(true);
    if (!drawn) return out;
    const PixelImage picture = PixelImage::LoadPng(bare.string());
    if (picture.Empty()) return out;
    for (const Run& r : runs) {
        const int x0 = std::max(0, static_cast<int>(r.box.x0)), y0 = std::max(0, static_cast<int>(r.box.y0));
        const int x1 = std::min(picture.Width(), static_cast<int>(r.box.x1)),
                  y1 = std::min(picture.Height(), static_cast<int>(r.box.y1));
        if (x1 - x0 < 1 || y1 - y0 < 1) continue; // off screen
        std::vector<float> behind;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) behind.push_back(Luminance(picture.At(x, y)));
        std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
        const float back = behind[behind.size() / 2];
        // A see-through text shows the backdrop through it.
        const Color backColor = picture.At((x0 + x1) / 2, (y0 + y1) / 2);
        const Color c{r.color.r * r.color.a + backColor.r * (1 - r.color.a),
                      r.color.g * r.color.a + backColor.g * (1 - r.color.a),
                      r.color.b * r.color.a + backColor.b * (1 - r.color.a), 1};
        out.push_back({r.path, r.words, ContrastOf(Luminance(c), back)});
    }
    std::sort(out.begin(), out.end(), [](const TextReading& a, const TextReading& b) { return a.contrast < b.contrast; });
    return out;
}

/// The least contrast a text must have.
inline constexpr float kLeastContrast = 3;

/// Texts left out of the rule, and why (the pictures show them).
struct ContrastExempt {
    const char* pathEnd;
    const char* why;
};
inline constexpr ContrastExempt kContrastExempt[] = {
    // The floor numbers beside the glasses are a quiet mark of the wall's
    // scenery, in its own shade (palette entry 17, half-white in endless):
    // meant to be found when looked for, not read at a glance.
    {"/Cup/LevelText", "a floor number in the wall's shade"},
};

inline bool ContrastExempted(const std::string& path) {
    for (const ContrastExempt& e : kContrastExempt)
        if (path.ends_with(e.pathEnd)) return true;
    return false;
}

/// Measures the screen on show: a test failure for each run below the least
/// contrast, one line with the screen's lowest, and its picture kept in
/// $TAMBLO_KEEP_SHOTS (as readable_<screen>.png) when that is set.
inline void ExpectReadable(GameHarness& g, const std::string& screen) {
    auto readings = ReadTexts(g, g.DataDir(), screen);
    std::erase_if(readings, [](const TextReading& r) { return ContrastExempted(r.path); });
    ASSERT_FALSE(readings.empty()) << screen << ": no text drawn";
    std::printf("[readability] %-16s lowest %5.2f  (%s \"%s\")\n", screen.c_str(), readings.front().contrast,
                readings.front().path.c_str(), readings.front().words.c_str());
    for (const auto& r : readings)
        EXPECT_GE(r.contrast, kLeastContrast) << screen << ": " << r.path << " \"" << r.words << "\"";
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(g.DataDir() / (screen + ".png"),
                                   std::filesystem::path(keep) / ("readable_" + screen + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace eng::test
