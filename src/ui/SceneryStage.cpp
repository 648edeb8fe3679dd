/*
 * Interprets tables of stages that bring a map's scenery into view. Run goes through the stages as
 * a coroutine and passes each step to Apply, which finds the objects through Targets and then sets
 * values or starts tweens on them. Walking pops stay in Run because they wait between elements,
 * which Apply, a plain function, cannot do. Tweens are started and not awaited, so the waits alone
 * decide how far one has come when the next stage begins.
 */
#include "ui/SceneryStage.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"
#include "ui/LevelMenu.h"

#include <cstddef>

using namespace eng;

namespace {

// Each pop runs from the scale the object has now, so an object already at 1 shows no pop. PopX
// and PopY leave the other axes alone; an object shrunk on all axes needs PopXYZ.
void Pop(LevelMenu& menu, GameObject* o, SceneryOp op) {
    TweenDef def{.duration = menu.elasticTime, .ease = Ease::OutElastic};
    switch (op) {
    case SceneryOp::PopX: Tween::ScaleX(o, 1, def); break;
    case SceneryOp::PopY:
    case SceneryOp::PopYWalk: Tween::ScaleY(o, 1, def); break;
    default: Tween::Scale(o, Vec3{1, 1, 1}, def); break;
    }
}

// Passes over an object with no image without logging, unlike FadeImage.
void SetImageAlpha(GameObject* o, float alpha) {
    if (auto* image = o->GetComponent<Image>()) image->color.a = alpha;
}

void FadeImage(GameObject* o, float alpha, float seconds, const std::string& routineName) {
    auto* image = o->GetComponent<Image>();
    if (!image) {
        Log::Warning("[LevelMenu] " + routineName + ": " + o->name + " has no image to fade; skipped");
        return;
    }
    Tween::Fade(image, alpha, {.duration = seconds, .ease = Ease::InOutSine});
}

// Entry i of the recorded list belongs to object i of the scenery list; a
// list recorded short (or not at all) leaves the rest as they stand.
void Reset(LevelMenu& menu, int m, bool restart, const std::string& routineName) {
    auto& all = menu.MapAll(m);
    auto& records = menu.MapDataList(m);
    if (records.size() < all.size())
        Log::Warning("[LevelMenu] " + routineName + ": " + std::to_string(records.size()) + " records for " +
                     std::to_string(all.size()) + " scenery objects; the rest keep their state");
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* o = all[i].Get();
        if (!o) continue;
        // Tweens go first: one left running would overwrite the values set below.
        Tween::Kill(o);
        if (!restart) SetImageAlpha(o, 1);
        if (restart) o->transform.localScale = {1, 1, 1};
        // Reached after the steps that need no record. With 5 objects and 3 records, objects 3 and
        // 4 still lose their tweens and get alpha 1 on open or scale 1 on restart; only the
        // recorded values are left out.
        if (i >= records.size()) continue;
        if (!restart) o->transform.localScale = records[i].originScale;
        o->transform.SetRotation(records[i].originRotation.z);
    }
}

} // namespace

std::string SceneryStages::AmbientName(int m) { return "Map" + std::to_string(m + 1) + "Ani"; }

void SceneryStages::StartAmbient(LevelMenu& menu, int m) {
    const std::string name = AmbientName(m);
    // Both calls use the same name, so the stop has to come first; afterwards it would hit the
    // routine just started.
    menu.StopRoutine(name);
    menu.StartSceneryRoutine(name);
}

std::vector<GameObject*> SceneryStages::Targets(const LevelMenu& menu, int m, const SceneryStep& step,
                                                const std::string& routineName) {
    std::vector<GameObject*> out;
    if (step.element == SceneryStep::kSingle) {
        if (GameObject* o = menu.Scenery(m, step.name)) out.push_back(o);
        else Log::Warning("[LevelMenu] " + routineName + ": no " + step.name + "; skipped");
        return out;
    }
    // Tells a missing list apart from one that is present but too short, which gets the "has no
    // element" message below.
    if (!menu.Scenery(m, step.name)) {
        Log::Warning("[LevelMenu] " + routineName + ": no list " + step.name + "; skipped");
        return out;
    }
    std::vector<GameObject*> list = menu.SceneryList(m, step.name);
    if (step.element == SceneryStep::kEvery) return list;
    // Any other negative number, such as -3, fails the sign test and ends in the warning, as does
    // element 4 of a four-element list.
    if (step.element >= 0 && static_cast<size_t>(step.element) < list.size()) {
        out.push_back(list[static_cast<size_t>(step.element)]);
        return out;
    }
    Log::Warning("[LevelMenu] " + routineName + ": " + step.name + " has no element " + std::to_string(step.element) +
                 "; skipped");
    return out;
}

void SceneryStages::Apply(LevelMenu& menu, int m, const SceneryStep& step, const std::string& routineName) {
    // Resets work on the map's whole scenery list and not on a named object, so they leave before
    // the name lookup.
    if (step.op == SceneryOp::ResetOpen || step.op == SceneryOp::ResetRestart) {
        Reset(menu, m, step.op == SceneryOp::ResetRestart, routineName);
        return;
    }
    std::vector<GameObject*> targets = Targets(menu, m, step, routineName);
    for (size_t i = 0; i < targets.size(); ++i) {
        GameObject* o = targets[i];
        switch (step.op) {
        case SceneryOp::PopX:
        case SceneryOp::PopY:
        case SceneryOp::PopXYZ:
        // Run does not send PopYWalk here; a direct caller that does gets all the pops at once,
        // without gaps.
        case SceneryOp::PopYWalk: Pop(menu, o, step.op); break;
        case SceneryOp::Activate: o->SetActive(true); break;
        // Cancels every tween on the object, so a pop still in progress stops as well.
        case SceneryOp::KillFade: Tween::Kill(o); [[fallthrough]];
        case SceneryOp::Fade: FadeImage(o, step.value, step.seconds, routineName); break;
        case SceneryOp::KillSetAlpha:
            Tween::Kill(o);
            SetImageAlpha(o, step.value);
            break;
        case SceneryOp::SetLocalX: o->transform.localPosition.x = step.value; break;
        case SceneryOp::PlaceClouds:
        case SceneryOp::ScaleClouds:
        case SceneryOp::PopClouds: {
            // The record is chosen by position among the targets, not by step.element, so cloud
            // steps are meant for kEvery, where the two agree.
            if (i >= menu.CloudLocalScale.size()) {
                Log::Warning("[LevelMenu] " + routineName + ": " + step.name + " element " + std::to_string(i) +
                             " has no recorded cloud entry; skipped");
                break;
            }
            const float s = menu.CloudLocalScale[i];
            if (step.op == SceneryOp::PlaceClouds)
                o->transform.localPosition = {menu.CloudLocalPositionX[i], o->transform.localPosition.y, 0};
            else if (step.op == SceneryOp::ScaleClouds)
                o->transform.localScale = {s, s, 1};
            else
                Tween::Scale(o, Vec3{s, s, 1}, {.duration = menu.elasticTime, .ease = Ease::OutElastic});
            break;
        }
        default: break;
        }
    }
}

// The menu and stages are held by reference across the waits, so both must outlive the routine;
// routineName is taken by value and lives in the coroutine itself.
Routine SceneryStages::Run(LevelMenu& menu, int m, const std::vector<SceneryStage>& stages, std::string routineName) {
    for (const SceneryStage& stage : stages) {
        for (const SceneryStep& step : stage.work) {
            if (step.op != SceneryOp::PopYWalk) {
                Apply(menu, m, step, routineName);
                continue;
            }
            // The list is walked by handle: an element destroyed during a wait is passed over.
            std::vector<Handle<GameObject>> walk;
            for (GameObject* o : Targets(menu, m, step, routineName)) walk.emplace_back(o);
            for (const Handle<GameObject>& h : walk) {
                if (GameObject* o = h.Get()) Pop(menu, o, step.op);
                // The gap is waited after the last element too, before the next step starts. With
                // 4 elements, gaps 1 and a GapTime of 0.1, the walk takes 0.4 s, and the stage's
                // own wait comes on top.
                const float wait = step.gaps * menu.GapTime;
                if (wait > 0) co_await WaitSeconds(wait);
            }
        }
        // With seconds 0.5, gaps 2 and a GapTime of 0.1 the wait is 0.7 s. A stage whose wait is 0
        // runs into the next one in the same frame.
        const float wait = stage.seconds + stage.gaps * menu.GapTime;
        if (wait > 0) co_await WaitSeconds(wait);
    }
    StartAmbient(menu, m);
}
