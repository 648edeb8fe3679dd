#include "ui/MapSceneryLoops.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"
#include "ui/LevelMenu.h"

#include <array>
#include <cstddef>

using namespace eng;

namespace {

using Obj = Handle<GameObject>;

Obj One(const LevelMenu& menu, int m, const char* name) {
    GameObject* o = menu.Scenery(m, name);
    if (!o) Log::Warning("[LevelMenu] Map" + std::to_string(m + 1) + "Ani: no " + name + "; skipped");
    return Obj(o);
}

// Elements 0..count-1 of a list; missing ones come back null (and logged),
// so a short list still animates the elements it has.
std::vector<Obj> Elements(const LevelMenu& menu, int m, const char* name, size_t count) {
    std::vector<GameObject*> list = menu.SceneryList(m, name);
    if (list.size() < count)
        Log::Warning("[LevelMenu] Map" + std::to_string(m + 1) + "Ani: " + name + " has " +
                     std::to_string(list.size()) + " of " + std::to_string(count) + " elements; the rest skipped");
    std::vector<Obj> out(count);
    for (size_t i = 0; i < count && i < list.size(); ++i) out[i] = Obj(list[i]);
    return out;
}

Image* ImageOf(const Obj& o) {
    GameObject* g = o.Get();
    return g ? g->GetComponent<Image>() : nullptr;
}

void SetColor(const Obj& o, Color c) {
    if (Image* image = ImageOf(o)) image->color = c;
}

void FadeTo(const Obj& o, float alpha, TweenDef def) {
    if (Image* image = ImageOf(o)) Tween::Fade(image, alpha, std::move(def));
}

TweenDef Sine(float seconds) { return {.duration = seconds, .ease = Ease::InOutSine}; }
TweenDef SineForever(float seconds) {
    return {.duration = seconds, .ease = Ease::InOutSine, .loops = -1, .loopType = LoopType::Yoyo};
}

// Out from the rest angle to +3 degrees, then +3 <-> -3 forever; `level`
// runs after every step of the tweens so a child can be held level exactly.
void SwingLamp(const Obj& lamp, const std::function<void()>& level) {
    GameObject* o = lamp.Get();
    if (!o) return;
    TweenDef out = Sine(1.5f);
    out.onUpdate = level;
    out.onComplete = [lamp, level] {
        TweenDef swing = SineForever(3);
        swing.onUpdate = level;
        if (GameObject* g = lamp.Get()) Tween::Rotate(g, -3, std::move(swing));
    };
    Tween::Rotate(o, 3, std::move(out));
}

void ScaleAll(const std::vector<Obj>& flames, Vec3 to) {
    for (const Obj& f : flames)
        if (GameObject* o = f.Get()) Tween::Scale(o, to, Sine(0.6f));
}

// Two groups of flames stretching and settling in turn, 1.2 s a cycle, so
// that each flame's next tween starts as its last one ends.
Routine Flicker(std::vector<Obj> even, std::vector<Obj> odd) {
    const Vec3 stretched{0.9f, 1.2f, 1}, rest{1, 1, 1};
    while (true) {
        ScaleAll(even, stretched);
        co_await WaitSeconds(0.4f);
        ScaleAll(odd, stretched);
        co_await WaitSeconds(0.2f);
        ScaleAll(even, rest);
        co_await WaitSeconds(0.4f);
        ScaleAll(odd, rest);
        co_await WaitSeconds(0.2f);
    }
}

// From where the object stands to -kCrossX over `first` seconds, then from
// +kCrossX to -kCrossX every `later` seconds, forever.
void Drift(const Obj& obj, float first, float later) {
    GameObject* o = obj.Get();
    if (!o) return;
    Tween::LocalMoveX(o, -MapSceneryLoops::kCrossX, {.duration = first, .onComplete = [obj, later] {
                                  GameObject* g = obj.Get();
                                  if (!g) return;
                                  g->transform.localPosition = {MapSceneryLoops::kCrossX, g->transform.localPosition.y, 0};
                                  Tween::LocalMoveX(g, -MapSceneryLoops::kCrossX, {.duration = later, .loops = -1});
                              }});
}

void Kill(const Obj& o) {
    if (GameObject* g = o.Get()) Tween::Kill(g);
}

} // namespace

Routine MapSceneryLoops::Ambient(LevelMenu& menu, int m) {
    switch (m) {
    case 0: return Map1Ani(menu);
    case 1: return Map2Ani(menu);
    case 2: return Map3Ani(menu);
    case 3: return Map4Ani(menu);
    case 4: return Map5Ani(menu);
    case 5: return Map6Ani(menu);
    case 6: return Map7Ani(menu);
    case 7: return Map8Ani(menu);
    case 8: return Map9Ani(menu);
    default: return {};
    }
}

// Swinging lamps; the light background under the lamp stays level.
Routine MapSceneryLoops::Map1Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const Obj bg = One(menu, 0, "Map1_LightBg");
    const std::function<void()> level = [bg] {
        if (GameObject* o = bg.Get()) o->transform.SetRotation(0);
    };
    SwingLamp(One(menu, 0, "Map1_Light"), level);
    SwingLamp(One(menu, 0, "Map1_Chandelier"), {});
    while (true) {
        level();
        co_await NextFrame();
    }
}

// The hat sways between 8 and 13.2 degrees; its dots follow 0.5 s behind, the other way.
Routine MapSceneryLoops::Map2Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const Obj hat = One(menu, 1, "Map2_Hat");
    const std::vector<Obj> dots = Elements(menu, 1, "Map2_HatDots", 8);
    static constexpr float kAngles[] = {8, 13.2f};
    while (true) {
        for (float angle : kAngles) {
            if (GameObject* o = hat.Get()) Tween::Rotate(o, angle, Sine(3));
            co_await WaitSeconds(0.5f);
            for (const Obj& d : dots)
                if (GameObject* o = d.Get()) Tween::LocalRotate(o, -angle, Sine(3));
            co_await WaitSeconds(2.5f);
        }
    }
}

// The light fades in as the dark chair fades out, holds, and back, every 5 s.
Routine MapSceneryLoops::Map3Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const Obj light = One(menu, 2, "Map3_LightBg");
    const Obj dark = One(menu, 2, "Map3_DarkChair2");
    SetColor(light, {1, 1, 1, 0});
    SetColor(dark, Color::White());
    while (true) {
        FadeTo(light, 1, Sine(3));
        FadeTo(dark, 0, Sine(3));
        co_await WaitSeconds(5);
        FadeTo(light, 0, Sine(3));
        FadeTo(dark, 1, Sine(3));
        co_await WaitSeconds(5);
    }
}

// A light streak every 5 s: down to the lower right, stretching and fading,
// then back in from the upper left of its rest place.
Routine MapSceneryLoops::Map4Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const Obj light = One(menu, 3, "Map4_LightImage");
    const Obj light2 = One(menu, 3, "Map4_LightImage2");
    while (true) {
        if (GameObject* o = light.Get()) {
            Tween::ScaleY(o, 2, {.duration = 0.6f});
            FadeTo(light, 0.1f, {.duration = 0.6f});
            FadeTo(light2, 0.1f, {.duration = 0.6f});
            Tween::LocalMove(o, {515, -522, 0},
                             {.duration = 0.6f, .ease = Ease::InSine, .onComplete = [light, light2] {
                                  GameObject* g = light.Get();
                                  if (!g) return;
                                  g->transform.localPosition = {-534, 543, 0};
                                  Tween::ScaleY(g, 1, {});
                                  FadeTo(light, 1, {});
                                  FadeTo(light2, 1, {});
                                  Tween::LocalMove(g, {-362, 368, 0}, {.duration = 0.2f, .ease = Ease::OutSine});
                              }});
        }
        co_await WaitSeconds(5);
    }
}

// The light background pulses 1 -> 0.2 -> 1 every 10 s; six flames flicker in two groups.
Routine MapSceneryLoops::Map5Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const Obj bg = One(menu, 4, "Map5_LightBgImage");
    SetColor(bg, Color::White());
    FadeTo(bg, 0.2f, SineForever(5));
    const std::vector<Obj> fire = Elements(menu, 4, "Map5_Fire", 6);
    // The nested routine is made outside the co_await: g++ 12 mishandles owning temporaries inside one.
    Routine flicker = Flicker({fire[0], fire[2], fire[4]}, {fire[1], fire[3], fire[5]});
    co_await flicker;
}

// The quill rocks; two candle flames flicker in turn.
Routine MapSceneryLoops::Map6Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    if (GameObject* quill = One(menu, 5, "Map6_Quill").Get()) Tween::Rotate(quill, -10, SineForever(3));
    const std::vector<Obj> fire = Elements(menu, 5, "Map6_Fire", 2);
    Routine flicker = Flicker({fire[0]}, {fire[1]});
    co_await flicker;
}

// The garnish rocks; red, white and blue chase up the bulb's three segments, one step a second.
Routine MapSceneryLoops::Map7Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    if (GameObject* leaf = One(menu, 6, "Map7_DrinkLeaf").Get()) Tween::Rotate(leaf, -10, SineForever(2));
    const std::vector<Obj> bulb = Elements(menu, 6, "Map7_BulbSplit", 3);
    static constexpr std::array<std::array<Color, 3>, 3> kPatterns = {{
        {kBulbRed, Color::White(), kBulbBlue},
        {kBulbBlue, kBulbRed, Color::White()},
        {Color::White(), kBulbBlue, kBulbRed},
    }};
    while (true) {
        for (const auto& pattern : kPatterns) {
            for (size_t i = 0; i < bulb.size(); ++i) SetColor(bulb[i], pattern[i]);
            co_await WaitSeconds(1);
        }
    }
}

// Nine clouds drift off to the left and come round again, each at its own pace.
Routine MapSceneryLoops::Map8Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    const std::vector<Obj> clouds = Elements(menu, 7, "Map8_Cloud", 9);
    for (size_t i = 0; i < clouds.size(); ++i) Drift(clouds[i], kCloudFirstCrossing[i], kCloudCrossing[i]);
}

// Six leaves sway; the boat crosses from x 100 in 18 s, then from the right edge every 35 s.
Routine MapSceneryLoops::Map9Ani(LevelMenu& menu) {
    co_await EndOfFrame();
    static constexpr float kLeafAngles[] = {5, 7, 10, 5, 7, 10};
    const std::vector<Obj> leaves = Elements(menu, 8, "Map9_TreeLeaf", 6);
    for (size_t i = 0; i < leaves.size(); ++i)
        if (GameObject* o = leaves[i].Get()) Tween::Rotate(o, kLeafAngles[i], SineForever(3));
    Drift(One(menu, 8, "Map9_Boat"), 18, 35);
}

void MapSceneryLoops::KillLoops(LevelMenu& menu, int m) {
    switch (m) {
    case 0:
        Kill(Obj(menu.Scenery(0, "Map1_Light")));
        Kill(Obj(menu.Scenery(0, "Map1_Chandelier")));
        break;
    case 4: Kill(Obj(menu.Scenery(4, "Map5_LightBgImage"))); break;
    case 5: Kill(Obj(menu.Scenery(5, "Map6_Quill"))); break;
    case 6: Kill(Obj(menu.Scenery(6, "Map7_DrinkLeaf"))); break;
    case 7:
        for (GameObject* cloud : menu.SceneryList(7, "Map8_Cloud")) Tween::Kill(cloud);
        break;
    case 8: Kill(Obj(menu.Scenery(8, "Map9_Boat"))); break;
    default: break;
    }
}

const std::vector<MapSceneryLoops::Need>& MapSceneryLoops::Needs(int m) {
    static const std::array<std::vector<Need>, 9> needs = {{
        {{"Map1_Light"}, {"Map1_Chandelier"}, {"Map1_LightBg"}},
        {{"Map2_Hat"}, {"Map2_HatDots", 8}},
        {{"Map3_LightBg", 0, true}, {"Map3_DarkChair2", 0, true}},
        {{"Map4_LightImage", 0, true}, {"Map4_LightImage2", 0, true}},
        {{"Map5_LightBgImage", 0, true}, {"Map5_Fire", 6}},
        {{"Map6_Quill"}, {"Map6_Fire", 2}},
        {{"Map7_DrinkLeaf"}, {"Map7_BulbSplit", 3, true}},
        {{"Map8_Cloud", 9}},
        {{"Map9_TreeLeaf", 6}, {"Map9_Boat"}},
    }};
    static const std::vector<Need> none;
    return m >= 0 && m < 9 ? needs[static_cast<size_t>(m)] : none;
}
