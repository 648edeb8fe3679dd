/*
 * Converts colours, numbers and screen points, and sizes sprites and text, with helpers that do
 * not depend on one another. Input that cannot be used gives a fallback value or leaves the object
 * untouched, so callers need no error handling of their own.
 */
#include "Technologies/TzGameUtil/TzGameUtil.h"

#include "platform/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace {
// Clamping first keeps each channel within two hex digits: 1.2 becomes 255, and 0.5 gives 127.5,
// which rounds to 128.
int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string TzGameUtil::ColorToHex(const eng::Color& color) {
    // Six digits and the terminator take seven of these bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(color.r), Byte(color.g), Byte(color.b));
    return buf;
}

eng::Color TzGameUtil::HexToColor(std::string_view hex) {
    // Eight or more characters are read as RRGGBBAA, six or seven as RRGGBB, and whatever follows
    // the digits read is ignored. "FF800080" gives 255, 128, 0, 128; "FF8000" keeps the preset
    // alpha of 255.
    size_t digits = hex.size() > 7 ? 8 : 6;
    int v[4] = {0, 0, 0, 255};
    bool ok = hex.size() >= 6;
    for (size_t i = 0; ok && i < digits; i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) ok = false;
        else v[i / 2] = hi * 16 + lo;
    }
    if (!ok) {
        eng::Log::Warning("[TzGameUtil] HexToColor: \"" + std::string(hex) + "\" is not a colour; using white");
        return eng::Color::White();
    }
    return eng::Color::Bytes(v[0], v[1], v[2], v[3]);
}

std::string TzGameUtil::Ordinal(int number) {
    std::string s = std::to_string(number);
    if (number < 0) return s + "th";
    // The teens of every hundred are settled before the last digit is looked at: 112 leaves 12 and
    // gives "112th", while 122 leaves 22, goes on to the last digit and gives "122nd".
    switch (number % 100) {
    case 11: case 12: case 13: return s + "th";
    default: break;
    }
    switch (number % 10) {
    case 1: return s + "st";
    case 2: return s + "nd";
    case 3: return s + "rd";
    default: return s + "th";
    }
}

eng::Vec2 TzGameUtil::ToCanvasPoint(eng::Vec2 screenPoint, const eng::Canvas* canvas) {
    // The canvas is only tested for null; the conversion itself uses the screen alone.
    if (!canvas || eng::Screen::Width() <= 0 || eng::Screen::Height() <= 0) return {0, 0};
    // Canvas space is the canvas root's own: layout units from the screen centre, y up.
    return eng::Screen::PixelToCanvas(screenPoint);
}

void TzGameUtil::ScaleSpriteToFitScreen(eng::Vec2 spriteSize, eng::GameObject* object) {
    if (!object) return;
    if (spriteSize.y == 0 || eng::Screen::Height() <= 0) {
        eng::Log::Warning("[TzGameUtil] ScaleSpriteToFitScreen: a sprite of zero height cannot be scaled");
        return;
    }
    float y = 2436.f / spriteSize.y;
    // The width factor is the height factor times the screen's aspect ratio: a sprite 1218 high
    // gives y = 2, and on a 1080 x 1920 screen x = 2 * 0.5625 = 1.125.
    float x = y * static_cast<float>(eng::Screen::Width()) / static_cast<float>(eng::Screen::Height());
    object->transform.localScale = {x, y, 1};
}

float TzGameUtil::CalculateLengthOfText(const eng::GameObject* object) {
    auto* text = object ? object->GetComponent<eng::Text>() : nullptr;
    auto* renderer = eng::SceneRenderer::Current();
    if (!text || !renderer || text->text.empty()) return 0;
    // Measuring takes a whole font size, so the size is rounded and held at 1 or more; 0.3 is
    // measured as 1.
    int size = std::max(1, static_cast<int>(std::lround(text->fontSize)));
    auto face = eng::FontCache::PickFace(text->text, text->bold);
    return static_cast<float>(renderer->Fonts().MeasureWidth(face, size, text->bold, text->text));
}
