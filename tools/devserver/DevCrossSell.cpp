/*
 * Serves the cross-promotion configuration as XML and the poster pictures it points to. The
 * configuration is built from the apps held in the store on every request, while a poster is drawn
 * pixel by pixel, encoded as PNG and cached the first time it is asked for. The picture's file
 * name ties the two together: it ends the address in the XML, and CrossSellPicture cuts it from
 * the request path to look up the colours. The store and the picture cache have separate mutexes.
 */
#include "devserver/DevCrossSell.h"

#include "devserver/DevRoutes.h"
#include "devserver/RemoteConfigXml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

// Linked beside the game's own copy: keep this one private to the file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace devserver {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Blends from a (t = 0) to b (t = 1), rounding each channel. The difference is taken as an int, so
// it may be negative: 200 towards 0 with t = 0.25 gives 150.
Rgb Mix(Rgb a, Rgb b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

struct Poster {
    Rgb top, bottom, accent;
    /// 0: a round icon, 1: a square icon
    int shape;
};

// A flat promotional poster: a gradient, a white card with the app's icon and
// a coloured band for the title, in the game's own palette.
std::string DrawPoster(const Poster& p) {
    constexpr int W = 640, H = 1136;
    std::vector<std::uint8_t> px(static_cast<size_t>(W) * H * 3);
    // Rows lie one after another with three bytes a pixel, so pixel (1, 2) starts at byte (2 * 640
    // + 1) * 3 = 3843. There is no bounds check; the loops below keep x and y inside the picture.
    auto put = [&](int x, int y, Rgb c) {
        std::uint8_t* d = &px[(static_cast<size_t>(y) * W + x) * 3];
        d[0] = c.r, d[1] = c.g, d[2] = c.b;
    };
    auto inRound = [](int x, int y, int x0, int y0, int x1, int y1, int r) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        int cx = std::clamp(x, x0 + r, x1 - r - 1), cy = std::clamp(y, y0 + r, y1 - r - 1);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const Rgb white{255, 255, 255}, shadow{0, 0, 0}, ink{0x0D, 0x29, 0x43};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The layers are painted from back to front and a later line covers an earlier one, so
            // their order matters. Dividing by H - 1 makes the last row exactly the bottom colour.
            Rgb c = Mix(p.top, p.bottom, static_cast<float>(y) / (H - 1));
            // The same shape as the card but 20 pixels lower, so only a strip along the card's
            // lower edge stays visible. The band below does the same with 14 pixels.
            if (inRound(x, y, 80, 232, 560, 812, 48)) c = Mix(c, shadow, 0.25f); // card shadow
            if (inRound(x, y, 80, 212, 560, 792, 48)) c = white;
            const int dx = x - 320, dy = y - 470;
            // Both shapes fill the same box, 300 pixels wide and high around (320, 470).
            bool icon = p.shape == 0 ? dx * dx + dy * dy <= 150 * 150 : inRound(x, y, 170, 320, 470, 620, 56);
            if (icon) c = p.accent;
            if (icon && inRound(x, y, 250, 400, 390, 540, 28)) c = Mix(p.accent, white, 0.55f);
            if (inRound(x, y, 150, 680, 490, 724, 22)) c = ink;                   // title line
            if (inRound(x, y, 200, 740, 440, 764, 12)) c = Mix(ink, white, 0.6f); // subtitle line
            if (inRound(x, y, 120, 880, 520, 1000, 60)) c = Mix(p.accent, shadow, 0.2f);
            if (inRound(x, y, 120, 866, 520, 986, 60)) c = p.accent;              // band
            put(x, y, c);
        }
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &out, W, H, 3, px.data(), W * 3);
    return out;
}

// Looked up by file name. The names must match the picture fields in DefaultCrossSellApps, or the
// served configuration points to pictures that answer 404.
const std::map<std::string, Poster>& Posters() {
    static const std::map<std::string, Poster> s{
        {"drevik_portrait.png", {{0x00, 0x49, 0x79}, {0x1C, 0xB5, 0x8D}, {0xF1, 0x71, 0x45}, 0}},
        {"orbelle_portrait.png", {{0xF1, 0x71, 0x45}, {0x0D, 0x29, 0x43}, {0x1C, 0xB5, 0x8D}, 1}},
    };
    return s;
}

} // namespace

std::vector<DevCrossSellApp> DefaultCrossSellApps() {
    return {
        {"drevik", "Drevik: Ice Run", "com.vardune.drevik", "drevik", "drevik_portrait.png", "d1", 2},
        {"orbelle", "Orbelle", "com.vardune.orbelle", "orbelle", "orbelle_portrait.png", "o1", 3},
    };
}

std::string CrossSellPicturePath(std::string_view name) { return "/crosssell/" + std::string(name); }

// An app's own pictureUrl wins over the address made from base. Values are escaped, element names
// are not, as they are constants here.
std::string CrossSellConfigXml(const std::vector<DevCrossSellApp>& apps, const std::string& base) {
    std::string skus;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TzCrossSellConfig>\n"
                      "  <configSource>dev</configSource>\n  <configVersion>1</configVersion>\n  <appConfigs>\n";
    for (const DevCrossSellApp& a : apps) {
        auto el = [](const char* n, const std::string& v) { return "      <" + std::string(n) + ">" + XmlEscape(v) + "</" + n + ">\n"; };
        xml += "    <csAppConfig>\n" + el("sku", a.sku) + el("appTitle", a.title) + el("shortAppTitle", a.title) +
               el("itunesAppId", "") + el("androidPackage", a.package) + el("deepLinkScheme", a.scheme) +
               el("deepLinkSchemeIOS9Index", a.scheme) + el("rotationLimit", std::to_string(a.rotationLimit)) +
               el("fullAdPortraitUrl", a.pictureUrl.empty() ? base + CrossSellPicturePath(a.picture) : a.pictureUrl) + el("fullAdPortraitHash", a.tag) +
               el("fullAdLandscapeUrl", "") + el("fullAdLandscapeHash", "") + "    </csAppConfig>\n";
        // Builds the priority line in the order of the apps; the default two give "*: drevik,
        // orbelle".
        skus += (skus.empty() ? "" : ", ") + a.sku;
    }
    xml += "  </appConfigs>\n  <crossPriorities>\n    <string>*: " + XmlEscape(skus) + "</string>\n  </crossPriorities>\n"
           "</TzCrossSellConfig>\n";
    return xml;
}

const std::string& CrossSellPicturePng(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> cache;
    static const std::string none;
    auto poster = Posters().find(std::string(name));
    if (poster == Posters().end()) return none;
    // Held while drawing, so two first requests for a picture do not draw it twice. The reference
    // returned stays valid after the unlock, because map nodes do not move and nothing is erased.
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), DrawPoster(poster->second)).first;
    return it->second;
}

DevReply CrossSellConfig(const DevRequest& req, DevStore& store) {
    std::lock_guard lock(store.mutex);
    // The picture addresses use the host name the client itself called, so they lead back here
    // under whatever name or port it used. The key header is not checked here; Config has done
    // that.
    return DevReply{.body = CrossSellConfigXml(store.crossSellApps, "http://" + req.Header("Host")),
                    .contentType = "application/xml"};
}

DevReply CrossSellPicture(const DevRequest& req, DevStore& store) {
    const std::string name = req.path.substr(req.path.rfind('/') + 1);
    {
        // The lock ends with this block, so drawing a poster does not hold up other users of the
        // store.
        std::lock_guard lock(store.mutex);
        if (store.crossSellMissing.count(name)) return DevReply{.status = 404, .body = "Error: no picture " + name};
    }
    const std::string& png = CrossSellPicturePng(name);
    if (png.empty()) return DevReply{.status = 404, .body = "Error: no picture " + name};
    return DevReply{.body = png, .contentType = "image/png"};
}

} // namespace devserver
