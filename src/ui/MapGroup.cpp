/*
 * Binds a map's buttons to the level flow and pops them in and out by scale. OpenButton and
 * CloseButton share m_run: each takes a new number when it starts and compares it after its waits,
 * so the older routine gives up once a newer one has begun. A finished pop-in hands over to
 * CloseButton if the target map has changed meanwhile.
 */
#include "ui/MapGroup.h"

#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdio>

using namespace eng;

std::string MapGroup::LevelLabel(int levelIndex) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", levelIndex + 1);
    return buf;
}

void MapGroup::Start() {
    // A second pass would add a second listener, and one press would enter the level twice.
    if (m_bound) return;
    m_bound = true;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        GameObject* b = Buttons[i].Get();
        if (!b) {
            Log::Warning("[MapGroup] map " + std::to_string(GroupId) + " lacks button " + std::to_string(i));
            continue;
        }
        // Counted from the slot, so a missing button shifts nothing: with thisGroupNumber 10, slot
        // 4 is level 14, labelled 15, even if slot 3 is empty.
        int level = thisGroupNumber + static_cast<int>(i);
        if (Text* label = b->GetComponentInChildren<Text>(true)) label->text = LevelLabel(level);
        auto* button = b->GetComponent<Button>();
        if (!button) {
            Log::Warning("[MapGroup] " + b->Path() + " is not a button");
            continue;
        }
        Handle<GameObject> self(b);
        button->onClick.AddListener([level, self] {
            if (CreateLevel* flow = CreateLevel::instance) flow->EnterTheLevel(level, self.Get());
        });
    }
}

Routine MapGroup::OpenButton() {
    int run = ++m_run;
    co_await EndOfFrame();
    if (run != m_run) co_return;
    for (auto& h : Buttons)
        if (GameObject* b = h.Get()) {
            b->transform.localScale = {0, 0, 0};
            Tween::Kill(b);
        }
    co_await EndOfFrame();
    if (run != m_run) co_return;
    // The pops keep to a schedule from the first one, so the sweep takes
    // 0.3 s however many buttons share a frame.
    const double gap = Buttons.empty() ? 0 : 0.3 / static_cast<double>(Buttons.size());
    const double start = Time::time();
    for (size_t i = 0; i < Buttons.size(); ++i) {
        if (GameObject* b = Buttons[i].Get()) Tween::Scale(b, Vec3{1, 1, 1}, {.duration = 0.5f, .ease = Ease::OutElastic});
        // Ten buttons give a gap of 0.03 s: slot 3 is due to pop at 0.09 s and the last wait ends
        // at 0.3 s. The microsecond taken off keeps rounding from costing an extra frame.
        const double due = start + gap * static_cast<double>(i + 1) - 1e-6;
        co_await WaitUntil([due] { return Time::time() >= due; });
        if (run != m_run) co_return;
    }
    co_await WaitSeconds(0.5f);
    if (run != m_run) co_return;
    // Swiped away during the pop-in: the old map's buttons go again.
    if (PlayGameDb().targetMapID != GroupId && gameObject()->activeInHierarchy()) co_await CloseButton();
}

// Sets the scale to zero at the end of the frame, with no tween.
Routine MapGroup::CloseButton() {
    int run = ++m_run;
    co_await EndOfFrame();
    if (run != m_run) co_return;
    for (auto& h : Buttons)
        if (GameObject* b = h.Get()) {
            Tween::Kill(b);
            b->transform.localScale = {0, 0, 0};
        }
}

void MapGroup::FastOpenButton() {
    for (auto& h : Buttons)
        if (GameObject* b = h.Get()) b->transform.localScale = {1, 1, 1};
}
