/*
 * Builds the opening, restart and ambient routines of each map and checks the scene for what they
 * need. Opening and restart are step tables played by SceneryStages::Run; the ambient routine
 * comes from MapSceneryLoops. Register must have run before the map screen can start them by name.
 * SceneProblems walks the same two tables and the loops' list of needs, without starting anything.
 */
#include "ui/MapSceneryAni.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/LevelMenu.h"
#include "ui/MapSceneryLoops.h"
#include "ui/MapSceneryTables.h"
#include "ui/SceneryStage.h"

#include <algorithm>
#include <set>

using namespace eng;

namespace {

std::string MapName(int m) { return "Map" + std::to_string(m + 1); }

bool Pops(SceneryOp op) {
    return op == SceneryOp::PopX || op == SceneryOp::PopY || op == SceneryOp::PopXYZ || op == SceneryOp::PopYWalk ||
           op == SceneryOp::PopClouds;
}

bool Colours(SceneryOp op) {
    return op == SceneryOp::Fade || op == SceneryOp::KillFade || op == SceneryOp::KillSetAlpha;
}

// Keeps the order of first report and drops repeats, since many steps can name the same object.
class ProblemList {
public:
    void Add(std::string line) {
        if (m_seen.insert(line).second) m_lines.push_back(std::move(line));
    }
    std::vector<std::string> Take() { return std::move(m_lines); }

private:
    std::set<std::string> m_seen;
    std::vector<std::string> m_lines;
};

// The objects `name` stands for when the routines address `elements` of it
// (0: the single object); missing ones are reported.
std::vector<GameObject*> Resolve(const LevelMenu& menu, int m, const std::string& name, int element,
                                 size_t elements, ProblemList& out) {
    GameObject* o = menu.Scenery(m, name);
    if (!o) {
        out.Add(name + " is missing");
        return {};
    }
    // Only a single-object request with no element count means the object itself; everything else
    // goes on to its children.
    if (element == SceneryStep::kSingle && elements == 0) return {o};
    std::vector<GameObject*> list = menu.SceneryList(m, name);
    if (list.size() < elements)
        out.Add(name + " has " + std::to_string(list.size()) + " elements; its routines need " +
                std::to_string(elements));
    // A step at element 4 asks for 5 elements; with 3 children the shortage is reported above and
    // nothing is returned, so no further check runs on that step.
    if (element >= 0) {
        if (static_cast<size_t>(element) < list.size()) return {list[static_cast<size_t>(element)]};
        return {};
    }
    // Children beyond the count are not checked: with 11 clouds and a need of 9, the last two are
    // left out.
    if (elements > 0 && list.size() > elements) list.resize(elements);
    return list;
}

} // namespace

void MapSceneryAni::Register() {
    for (int m = 0; m < 9; ++m) {
        const std::string map = MapName(m);
        LevelMenu::RegisterSceneryRoutine(map + "OpenAni", [m](LevelMenu& menu) { return OpenAni(menu, m); });
        LevelMenu::RegisterSceneryRoutine(map + "Restart", [m](LevelMenu& menu) { return Restart(menu, m); });
        LevelMenu::RegisterSceneryRoutine(map + "Ani",
                                          [m](LevelMenu& menu) { return MapSceneryLoops::Ambient(menu, m); });
    }
}

Routine MapSceneryAni::OpenAni(LevelMenu& menu, int m) {
    return SceneryStages::Run(menu, m, MapSceneryTables::Open(m), MapName(m) + "OpenAni");
}

Routine MapSceneryAni::Restart(LevelMenu& menu, int m) {
    return SceneryStages::Run(menu, m, MapSceneryTables::Restart(m), MapName(m) + "Restart");
}

void MapSceneryAni::KillLoops(LevelMenu& menu, int m) { MapSceneryLoops::KillLoops(menu, m); }

std::vector<std::string> MapSceneryAni::SceneProblems(const LevelMenu& menu, int m) {
    ProblemList out;
    // An index outside 0..8 gives an empty list too, the same answer as a complete page.
    if (m < 0 || m >= 9) return {};
    const std::string all = MapName(m) + "_All";
    // MapAll has no const form, hence the cast; the list is only read here.
    auto& members = const_cast<LevelMenu&>(menu).MapAll(m);
    auto isMember = [&](const GameObject* o) {
        return std::any_of(members.begin(), members.end(), [o](const Handle<GameObject>& h) { return h.Get() == o; });
    };
    for (const auto* table : {&MapSceneryTables::Open(m), &MapSceneryTables::Restart(m)})
        for (const SceneryStage& stage : *table)
            for (const SceneryStep& step : stage.work) {
                if (step.name.empty()) continue;
                const size_t elements = step.element >= 0 ? static_cast<size_t>(step.element) + 1 : 0;
                for (GameObject* o : Resolve(menu, m, step.name, step.element, elements, out)) {
                    if (Pops(step.op) && !isMember(o)) out.Add(o->name + " pops but is not in " + all);
                    if (Colours(step.op) && !o->GetComponent<Image>()) out.Add(o->name + " has no image");
                }
            }
    // A need with 0 elements is one object, such as Map1_Light; Map2_HatDots with 8 means its
    // first eight children, which are the ones the loop animates.
    for (const MapSceneryLoops::Need& need : MapSceneryLoops::Needs(m)) {
        const int element = need.elements > 0 ? SceneryStep::kEvery : SceneryStep::kSingle;
        for (GameObject* o : Resolve(menu, m, need.name, element, static_cast<size_t>(need.elements), out))
            if (need.image && !o->GetComponent<Image>()) out.Add(o->name + " has no image");
    }
    return out.Take();
}
