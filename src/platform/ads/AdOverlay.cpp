/*
 * Builds the placeholder adverts out of UI objects: Open makes a canvas root, then BuildBanner or
 * BuildPage fills it from the definition. The buttons only call the definition's callbacks, so
 * pressing X removes nothing unless onClose does. A video page starts with its close button
 * hidden; Update polls m_secondsLeft to draw the countdown until CountdownDone swaps the ring for
 * that button. A static list of handles lets ShownPage and BottomBannerHeight find the overlays
 * still open.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// One warm, flat scheme for every placeholder.
Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::White()); }
// Hex turns a string that does not parse into white instead of failing.
const char* kNight = "#2B2238";
const char* kCream = "#FFF4E0";
const char* kInk = "#3B2F4A";
const char* kMuted = "#8A7A94";
const char* kCoral = "#F17145";
const char* kGold = "#F2C14E";
const char* kMint = "#2FA58B";

// Both anchors sit on one point of the parent, so `size` is the node's real size and `anchored`
// its offset from that point.
GameObject* Node(GameObject* parent, const char* name, Vec2 anchor, Vec2 anchored, Vec2 size) {
    GameObject* go = parent->world()->CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(anchored);
    return go;
}

// Anchors on the parent's opposite corners with no size difference make the node follow the
// parent's rectangle.
GameObject* Stretch(GameObject* parent, const char* name) {
    GameObject* go = parent->world()->CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->sizeDelta = {0, 0};
    return go;
}

// Raycasts are off by default so that decoration does not take touches; backdrop, banner strip and
// buttons ask for them.
Image* Fill(GameObject* go, const char* sprite, Color color, bool raycast = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

Text* Label(GameObject* go, std::string text, float size, Color color, bool bold = false) {
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->raycastTarget = false;
    return t;
}

void SoftShadow(GameObject* go, float drop) {
    auto* s = go->AddComponent<Shadow>();
    s->effectColor = {0, 0, 0, 0.28f};
    s->effectDistance = {0, -drop};
}

// The image must take raycasts for the button to be pressed, while its label does not. An empty
// `onClick` is allowed: the listener checks it, since calling an empty std::function throws.
GameObject* PillButton(GameObject* parent, const char* name, Vec2 anchor, Vec2 anchored, Vec2 size, const char* sprite,
                       Color color, std::string text, float fontSize, Color textColor, std::function<void()> onClick) {
    GameObject* go = Node(parent, name, anchor, anchored, size);
    Fill(go, sprite, color, true);
    SoftShadow(go, 10);
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    Label(Stretch(go, "Label"), std::move(text), fontSize, textColor, true);
    return go;
}

// Each access first removes handles whose overlay is gone, which is why the loops over this list
// use Get() without a null check.
std::vector<Handle<AdOverlay>>& OpenOverlays() {
    static std::vector<Handle<AdOverlay>> open;
    std::erase_if(open, [](const Handle<AdOverlay>& h) { return !h.Get(); });
    return open;
}

} // namespace

AdOverlay* AdOverlay::Open(const AdOverlayDef& def) {
    World* w = World::Current();
    // Without a current world nothing is built, and the caller gets null.
    if (!w) return nullptr;
    bool banner = def.kind == AdOverlayKind::BannerTop || def.kind == AdOverlayKind::BannerBottom;
    GameObject* root = w->CreateObject(banner ? "AdBanner" : "AdPlaceholder");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->space = CanvasSpace::Overlay;
    // One step below the full-screen page, so a page opened while a banner is up covers it.
    canvas->sortOrder = banner ? SortOrder - 1 : SortOrder;
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->sizeDelta = {0, 0};
    auto* overlay = root->AddComponent<AdOverlay>();
    // Must be set before the build calls, which read the kind, texts and callbacks from it.
    overlay->m_def = def;
    if (banner) overlay->BuildBanner();
    else overlay->BuildPage();
    OpenOverlays().emplace_back(overlay);
    return overlay;
}

void AdOverlay::Close() {
    // Flagged before the destroy so that ShownPage and BottomBannerHeight skip this overlay at
    // once, whenever the object itself goes.
    m_closed = true;
    if (GameObject* go = gameObject()) go->world()->Destroy(go);
}

AdOverlay* AdOverlay::ShownPage() {
    AdOverlay* page = nullptr;
    for (const Handle<AdOverlay>& h : OpenOverlays()) {
        AdOverlay* o = h.Get();
        bool banner = o->m_def.kind == AdOverlayKind::BannerTop || o->m_def.kind == AdOverlayKind::BannerBottom;
        // No break here: overlays are listed in the order they opened, so the latest open page
        // wins.
        if (!o->m_closed && !banner) page = o;
    }
    return page;
}

// Only an open bottom banner counts; with a top banner or none the answer is 0.
float AdOverlay::BottomBannerHeight() {
    for (const Handle<AdOverlay>& h : OpenOverlays()) {
        AdOverlay* o = h.Get();
        if (!o->m_closed && o->m_def.kind == AdOverlayKind::BannerBottom) return kBannerHeight;
    }
    return 0;
}

void AdOverlay::BuildPage() {
    GameObject* root = gameObject();
    bool video = m_def.kind == AdOverlayKind::Video;

    // The dimmed page blocks every touch to the game under it.
    Fill(Stretch(root, "Backdrop"), "", Hex(kNight), true);

    GameObject* tag = Node(root, "AdTag", {0, 1}, {110, -110}, {130, 70});
    Fill(tag, "ui/button_pill", Hex(kGold));
    Label(Stretch(tag, "Label"), "Ad", 40, Hex(kInk), true);

    GameObject* card = Node(root, "Card", {0.5f, 0.5f}, {0, 60}, {860, 1180});
    Fill(card, "ui/panel_round", Hex(kCream));
    SoftShadow(card, 18);

    GameObject* art = Node(card, "Art", {0.5f, 0.5f}, {0, 260}, {380, 380});
    Fill(art, "ui/disc", Hex(kCoral));
    Fill(Node(art, "Ice", {0.5f, 0.5f}, {0, 0}, {230, 230}), "play/ice_cube", Color::White());

    Label(Node(card, "Title", {0.5f, 0.5f}, {0, -30}, {780, 120}), video ? "Watch & win" : "Your game here", 84,
          Hex(kInk), true);
    Label(Node(card, "Body", {0.5f, 0.5f}, {0, -160}, {720, 140}),
          video ? "A short placeholder video.\nStay to the end for your reward." : "A placeholder advert.\nNo ad network is asked.",
          44, Hex(kMuted));
    PillButton(card, "LearnMore", {0.5f, 0.5f}, {0, -380}, {520, 150}, "ui/button_pill", Hex(kMint), "LEARN MORE", 56,
               Color::White(), m_def.onClickThrough);

    Text* unit = Label(Node(root, "Unit", {0.5f, 0}, {0, 110}, {1000, 60}), m_def.unitId, 30, Hex(kMuted));
    unit->color.a = 0.8f;

    m_close = PillButton(root, "Close", {1, 1}, {-120, -120}, {130, 130}, "ui/disc", Hex(kCream), "X", 58, Hex(kInk),
                         m_def.onClose);
    // Other pages stop here with their close button visible; the countdown members stay unset,
    // which Update and CountdownDone check for.
    if (!video) return;

    m_close->SetActive(false);
    m_status = Label(Node(root, "Status", {0.5f, 0.5f}, {0, -650}, {900, 90}), "", 54, Hex(kGold), true);
    // Same corner, offset and size as the hidden close button, which takes its place when the
    // countdown ends.
    m_ring = Node(root, "Countdown", {1, 1}, {-120, -120}, {130, 130});
    Fill(m_ring, "ui/disc", Color{1, 1, 1, 0.16f});
    m_ringFill = Fill(Node(m_ring, "Fill", {0.5f, 0.5f}, {0, 0}, {130, 130}), "ui/disc", Hex(kGold));
    // Radial filling lets Update shrink the disc as a pie through fillAmount.
    m_ringFill->fillMethod = Image::FillMethod::Radial360;
    // A disc in the backdrop's colour turns the pie into a ring: 100 across inside 130 leaves a
    // band 15 wide.
    Fill(Node(m_ring, "Hole", {0.5f, 0.5f}, {0, 0}, {100, 100}), "ui/disc", Hex(kNight));
    m_ringText = Label(Stretch(m_ring, "Seconds"), "", 52, Color::White(), true);
}

void AdOverlay::BuildBanner() {
    bool top = m_def.kind == AdOverlayKind::BannerTop;
    Vec2 anchor{0.5f, top ? 1.f : 0.f};
    // 320 x 50 dp, or the whole width for a smart banner, in layout units of a phone screen.
    const float h = kBannerHeight;
    // Half the height inward from the anchored edge lays the strip against the top or bottom of
    // the screen.
    GameObject* strip = Node(gameObject(), "Strip", anchor, {0, top ? -h / 2 : h / 2}, {m_def.smart ? 1400.f : 960.f, h});
    // A banner takes the touches that land on it, as the phone's own view
    // over the game does: what it covers cannot be pressed.
    Fill(strip, "", Hex(kInk), true);
    GameObject* tag = Node(strip, "AdTag", {0, 0.5f}, {80, 0}, {100, 60});
    Fill(tag, "ui/button_pill", Hex(kGold));
    Label(Stretch(tag, "Label"), "Ad", 36, Hex(kInk), true);
    Label(Stretch(strip, "Label"), "Banner placeholder", 46, Hex(kCream), true);
}

void AdOverlay::CountdownDone() {
    // Dropping the source makes Update return early from now on; otherwise the next frame would
    // overwrite the reward text.
    m_secondsLeft = nullptr;
    if (m_ring) m_ring->SetActive(false);
    if (m_close) m_close->SetActive(true);
    if (m_status) m_status->text = "Reward earned!";
}

void AdOverlay::Update() {
    // Does nothing until a countdown source is set, and nothing on overlays without a ring.
    if (!m_secondsLeft || !m_ringText) return;
    float left = static_cast<float>(std::max(0.0, m_secondsLeft()));
    // The largest value seen serves as the full length, so no duration has to be passed in. If the
    // first reading is 5 and a later one 2.3, the text shows 3 and the ring is filled to 0.46.
    m_countdownTotal = std::max(m_countdownTotal, left);
    int whole = static_cast<int>(std::ceil(left));
    m_ringText->text = std::to_string(whole);
    // The check avoids dividing by zero when the countdown starts at 0.
    if (m_ringFill) m_ringFill->fillAmount = m_countdownTotal > 0 ? left / m_countdownTotal : 0;
    if (m_status) m_status->text = "Reward in " + std::to_string(whole) + " s";
}

} // namespace eng
