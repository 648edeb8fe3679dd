#pragma once
// A small map screen for the scenery routines: a LevelMenu with nine pages,
// each holding the scenery objects named as the routines address them (a
// list is an object whose children are its elements), every object with an
// image, authored with its popped axis at 0 and recorded as the map screen
// records it at start.
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "ui/LevelMenu.h"
#include "ui/MapSceneryAni.h"
#include "ui/MapSceneryTables.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
} // namespace eng

namespace scenerytest {

/// One scenery field of a page: a single object (elements 0) or a list.
struct Field {
    std::string name;
    int elements = 0;
};

inline std::vector<Field> PageFields(int m) {
    switch (m) {
    case 0: return {{"Map1_Light"}, {"Map1_Chandelier"}, {"Map1_Faucet"}, {"Map1_LowCup"}, {"Map1_HighCup"},
                    {"Map1_Wine"}, {"Map1_Table"}, {"Map1_Chair"}};
    case 1: return {{"Map2_Sun"}, {"Map2_Hat"}, {"Map2_Floor"}, {"Map2_Cactus", 3}, {"Map2_HatDots", 8},
                    {"Map2_Banner", 2}};
    case 2: return {{"Map3_LightImage"}, {"Map3_LightBg"}, {"Map3_Chair"}, {"Map3_Chair2"}, {"Map3_DarkChair2"},
                    {"Map3_Umberlla"}, {"Map3_Cup"}, {"Map3_Cup2"}, {"Map3_Wine"}, {"Map3_Plant"}, {"Map3_Food"},
                    {"Map3_Table"}, {"Map3_Floor"}};
    case 3: return {{"Map4_Mirror"}, {"Map4_LightImage"}, {"Map4_LightImage2"}, {"Map4_Mirrorhanger"}, {"Map4_Table"},
                    {"Map4_Hanger"}, {"Map4_Chair"}, {"Map4_Floor"}, {"Map4_MirrorCosmic", 4}, {"Map4_Cosmic", 4}};
    case 4: return {{"Map5_LightImage"}, {"Map5_LightBgImage"}, {"Map5_BeerMachine"}, {"Map5_Chandelier"},
                    {"Map5_Box"}, {"Map5_Cloth"}, {"Map5_Wine"}, {"Map5_Cup"}, {"Map5_Floor"}, {"Map5_Fire", 6}};
    case 5: return {{"Map6_Coffin"}, {"Map6_Quill"}, {"Map6_Table"}, {"Map6_Ink"}, {"Map6_Cloth", 3},
                    {"Map6_Candle", 2}, {"Map6_Fire", 2}, {"Map6_Parchment", 2}};
    case 6: return {{"Map7_DrinkGroup"}, {"Map7_DrinkLeaf"}, {"Map7_Drum"}, {"Map7_Uklele"}, {"Map7_Roof"},
                    {"Map7_Bulb"}, {"Map7_Table"}, {"Map7_Chair"}, {"Map7_BulbSplit", 3}};
    case 7: return {{"Map8_Tree2"}, {"Map8_Cloud", 9}, {"Map8_Mountain", 6}, {"Map8_Castal", 2}, {"Map8_Ground", 2},
                    {"Map8_Ground2", 2}, {"Map8_Tree", 2}, {"Map8_Bridge", 2}};
    case 8: return {{"Map9_Boat"}, {"Map9_Mountain", 2}, {"Map9_Tree", 5}, {"Map9_House", 2}, {"Map9_TreeLeaf", 6}};
    default: return {};
    }
}

struct SceneryWorld : ::testing::Test {
    eng::World w;
    eng::GameObject* menuObj = w.CreateObject("LevelMenu");
    LevelMenu* menu = nullptr;
    std::array<eng::GameObject*, 9> pages{};

    void SetUp() override {
        MapSceneryAni::Register();
        menu = menuObj->AddComponent<LevelMenu>();
        for (int m = 0; m < 9; ++m) BuildPage(m);
        Record();
    }

    eng::GameObject* Obj(int m, const std::string& name) const { return menu->Scenery(m, name); }
    eng::GameObject* Elem(int m, const std::string& name, size_t i) const {
        auto list = menu->SceneryList(m, name);
        return i < list.size() ? list[i] : nullptr;
    }
    static eng::Image* Img(eng::GameObject* o) { return o ? o->GetComponent<eng::Image>() : nullptr; }

    /// Steps frames of dt until the clock reaches t (seconds since the fixture began).
    void StepTo(double t, float dt = 0.05f) {
        while (w.clock.time + 1e-7 < t) w.Step(dt);
    }
    double Now() const { return w.clock.time; }

    /// Rebuilds the records the way the map screen takes them in its first frame.
    void Record() {
        for (int m = 0; m < 9; ++m) {
            auto& records = menu->MapDataList(m);
            records.clear();
            for (auto& h : menu->MapAll(m))
                records.push_back({h->transform.localScale, {0, 0, h->transform.rotation()}});
        }
        auto clouds = menu->SceneryList(7, "Map8_Cloud");
        for (size_t i = 0; i < clouds.size() && i < 9; ++i)
            menu->CloudLocalPositionX[i] = clouds[i]->transform.localPosition.x;
    }

    /// Drops list elements from the end so the list holds `keep` (the scenery list loses them too).
    void Shorten(int m, const std::string& name, size_t keep) {
        auto list = menu->SceneryList(m, name);
        auto& all = menu->MapAll(m);
        for (size_t i = keep; i < list.size(); ++i) {
            std::erase_if(all, [&](const eng::Handle<eng::GameObject>& h) { return h.Get() == list[i]; });
            list[i]->SetParent(nullptr);
            w.Destroy(list[i]);
        }
        w.Step(0.f);
        Record();
    }

private:
    // The popped axis of each object starts at 0, as authored for the open routines.
    std::map<std::string, eng::Vec3> AuthoredScales(int m) const {
        std::map<std::string, eng::Vec3> scales;
        for (const SceneryStage& stage : MapSceneryTables::Open(m))
            for (const SceneryStep& step : stage.work) {
                std::vector<std::string> names;
                if (step.element == SceneryStep::kSingle) names.push_back(step.name);
                else if (step.element == SceneryStep::kEvery)
                    for (int i = 0; i < 9; ++i) names.push_back(step.name + "#" + std::to_string(i));
                else names.push_back(step.name + "#" + std::to_string(step.element));
                for (const std::string& n : names) {
                    eng::Vec3 s = scales.count(n) ? scales[n] : eng::Vec3{1, 1, 1};
                    if (step.op == SceneryOp::PopX) s.x = 0;
                    if (step.op == SceneryOp::PopY || step.op == SceneryOp::PopYWalk) s.y = 0;
                    if (step.op == SceneryOp::PopXYZ || step.op == SceneryOp::PopClouds) s = {0, 0, 0};
                    scales[n] = s;
                }
            }
        return scales;
    }

    eng::GameObject* Make(const std::string& name, eng::GameObject* parent, eng::Vec3 scale, int m) {
        eng::GameObject* o = w.CreateObject(name, parent);
        o->AddComponent<eng::Image>();
        o->transform.localScale = scale;
        menu->MapAll(m).emplace_back(o);
        return o;
    }

    void BuildPage(int m) {
        pages[static_cast<size_t>(m)] = w.CreateObject("Page" + std::to_string(m + 1));
        menu->SceneryRoot[static_cast<size_t>(m)] = pages[static_cast<size_t>(m)];
        auto scales = AuthoredScales(m);
        auto scaleOf = [&](const std::string& key) { return scales.count(key) ? scales[key] : eng::Vec3{1, 1, 1}; };
        for (const Field& f : PageFields(m)) {
            if (f.elements == 0) {
                Make(f.name, pages[static_cast<size_t>(m)], scaleOf(f.name), m);
                continue;
            }
            eng::GameObject* list = w.CreateObject(f.name, pages[static_cast<size_t>(m)]);
            for (int i = 0; i < f.elements; ++i) {
                eng::GameObject* e = Make(f.name + "_" + std::to_string(i), list, scaleOf(f.name + "#" + std::to_string(i)), m);
                e->transform.localPosition = {-400.f + 100.f * static_cast<float>(i), 50.f * static_cast<float>(i), 0};
            }
        }
        if (m == 0) {
            // The light background hangs under the lamp, which swings it.
            eng::GameObject* light = Obj(0, "Map1_Light");
            Make("Map1_LightBg", light, {1, 1, 1}, 0);
            light->SetActive(false);
        }
        // Lights are switched on by the routines.
        if (m == 2) Obj(2, "Map3_LightImage")->SetActive(false);
        if (m == 4) Obj(4, "Map5_LightImage")->SetActive(false);
        if (m == 2) Obj(2, "Map3_Umberlla")->transform.localRotation = 12;
        if (m == 8) Obj(8, "Map9_Boat")->transform.localPosition = {-300, -200, 0};
    }
};

} // namespace scenerytest
