// Entering a level from the map, the level intro with its banner, the boss
// intro of the two clinking glasses, and the pulse of the furthest unlocked
// level's button.
#include "play/CreateLevel.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "levels/levelData.h"
#include "play/BuildFloors.h"
#include "play/PlayAudio.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayLook.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "ui/LevelMenu.h"
#include "ui/NoBlurCanvus.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

using namespace eng;

namespace {
const std::array<Color, Tuner::PaletteSize>& PaletteOf(int map) {
    // A map index outside the table gets the nearest end of it: -1 reads row 0, and MapCount reads
    // the last row. The result refers into the table itself, so a routine can hold it across its
    // waits.
    return Tuner::UIColors[static_cast<size_t>(std::clamp(map, 0, Tuner::MapCount - 1))];
}
void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}
GameObject* At(const CreateLevel::Objects& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; }
std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}
/// The first text among the children (not the object itself).
GameObject* LabelOf(GameObject* button) {
    if (!button) return nullptr;
    GameObject* found = nullptr;
    for (GameObject* child : button->Children())
        child->Visit([&](GameObject* o) {
            if (!found && o->GetComponent<Text>()) found = o;
        });
    return found;
}
} // namespace

// Both numbers come in counted from zero and are shown counted from one: level 4 reads "LEVEL 5"
// over "5 of 90", and a boss on map 2 reads "BOSS" over "#03". A boss banner ignores gameLevel, a
// normal one ignores targetMapID. The 90 is plain text, not taken from Tuner::LevelCount.
CreateLevel::Banner CreateLevel::BannerFor(int gameLevel, int targetMapID, bool isBoss) {
    Banner b;
    b.boss = isBoss;
    if (isBoss) {
        b.line1 = "BOSS";
        b.line2 = "#" + TwoDigits(targetMapID + 1);
        b.size1 = 230;
        b.size2 = 115;
    } else {
        b.line1 = "LEVEL " + std::to_string(gameLevel + 1);
        b.line2 = std::to_string(gameLevel + 1) + " of 90";
        b.size1 = 180;
        b.size2 = 100;
    }
    return b;
}

void CreateLevel::EnterTheLevel(int targetLevel, GameObject* thisButton) {
    // An intro that runs is never started twice, even if another sequence
    // released the lock under it.
    if (GameScene::changing || IsRoutineRunning("LevelUp")) return;
    // An index outside the table is logged and pulled to the nearest level, so -1 enters level 0;
    // the entry itself goes on.
    if (targetLevel < 0 || targetLevel >= Tuner::LevelCount) {
        Log::Warning("[CreateLevel] EnterTheLevel: level " + std::to_string(targetLevel) + " is outside the table; clamped");
        targetLevel = std::clamp(targetLevel, 0, Tuner::LevelCount - 1);
    }
    // InterstitialPacing measures its elapsed time from this moment.
    GameScene::StartGameTime = static_cast<float>(Time::time());
    PlayAudio::Sfx(&Audios::ButtonClick);
    if (NoBlurCanvus::instance) NoBlurCanvus::instance->LeftRightButtonOut();
    PlayAudio::StopBgm();
    if (GameScene* view = GameScene::instance) view->SceneStatus = GameScene::StayInScene::Game;
    GameScene::inMap = false;
    // Must come before Bounce: the pressed button may be the pulsing one, and this kills its
    // tweens and sets its scale back to 1.
    stopButtonAni();
    PlayGameDb().GameLevel = targetLevel;
    // The level copy and its floors are parsed on a worker during the intro,
    // not in the frames that lay them (a landing lays the next floor).
    std::vector<std::string> layouts = {ModelLevel.name};
    for (std::string& name : BuildFloors::TemplatesOf(PlayLevel(), *this)) layouts.push_back(std::move(name));
    SceneLoader::Prefetch(layouts);
    Bounce(thisButton);
    // The first step runs now: the input lock is on before this returns.
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevel::ApplyBanner(const Banner& b) {
    GameScene* view = GameScene::instance;
    const auto& pal = PaletteOf(PlayGameDb().targetMapID);
    if (view) {
        Show(view->LevelUIGroup, !b.boss);
        Show(view->BossLevelUIGroup, b.boss);
        if (b.boss) {
            // Pieces 0, 1 and 2 take palette entries 6, 7 and 8; piece 3 is the text with the boss
            // number.
            for (size_t i = 0; i < 3; ++i) Look::SetRgb(At(view->BossBannerObj, i), pal[6 + i]);
            Look::SetText(At(view->BossBannerObj, 3), b.line2);
        }
    }
    // A colour brings its own alpha back, undoing the last intro's fade.
    if (GameObject* o = LevelBlockText.Get()) {
        if (auto* t = o->GetComponent<Text>()) {
            t->color = Color::White();
            t->fontSize = b.size1;
            t->text = b.line1;
        }
        if (auto* s = o->GetComponent<Shadow>()) {
            // A normal level switches the shadow off because the same text object may have served
            // a boss last time.
            s->SetEnabled(b.boss);
            if (b.boss) s->effectColor = pal[2];
        }
    }
    if (GameObject* o = LevelBlockText2.Get())
        if (auto* t = o->GetComponent<Text>()) {
            t->color = b.boss ? pal[3] : GameScene::halfWhite;
            t->fontSize = b.size2;
            t->text = b.line2;
        }
}

// Runs the whole intro and holds the changing lock throughout. With a finished level behind it, it
// fades over to the map first, about 2.35 s of waits before the new copy is made; from the map
// that part is 0.5 s. The banner then takes 1.5 s, or 2.7 s on a boss level. The view is read
// again after waits, as the instance may have changed while the routine was suspended.
Routine CreateLevel::LevelUp() {
    GameScene::changing = true;
    GlassBall::shotHoldsLock = false; // a won shot's lock is the intro's now
    co_await WaitSeconds(0.5f);

    GameDb& db = PlayGameDb();
    GameScene* view = GameScene::instance;
    if (view) Look::SetText(view->TopLevelText.Get(), "Level : " + std::to_string(db.GameLevel + 1));
    co_await EndOfFrame();

    GameScene::oneStageAttempNumber += 1;
    GameScene::oneStageAnyliticsAttempNumber = 0;
    PlayLook::ShowTryLine(); // "Try : 0"
    GameScene::rubberBandingExtraTime = 0;
    ifLevelUpStall = true;
    if (!CurrentLevel) {
        co_await EndOfFrame();
    } else {
        StopLevel();
        // The finished level is kept under this handle so that it can stay until the new copy
        // exists and be destroyed after that.
        PrevLevel = CurrentLevel;
    }

    if (PrevLevel) {
        // Going on from a won level: fade white over it and show the map under the fade.
        FadeWhiteIn(0.3f);
        co_await WaitSeconds(0.3f);
        if ((view = GameScene::instance)) Show(view->LevelMenuBoard, true);
        co_await WaitSeconds(0.3f);
        if ((view = GameScene::instance)) {
            Show(view->FadeImage, false);
            Show(view->UIObjects, false);
        }
        FadeWhiteOut(0.3f);
        co_await WaitSeconds(0.4f);
        Bounce(LevelButton(db.GameLevel));
        co_await WaitSeconds(0.85f);
    } else if (LevelMenu::instance) {
        LevelMenu::instance->StopMapAni(db.targetMapID);
    }

    const auto& pal = PaletteOf(db.targetMapID);
    PlayLook::PaintBackground(pal[12]);
    NewCopy();
    if (GameObject* block = LevelBlock.Get()) {
        // Made clear before it is switched on, so no frame shows the block at full strength; the
        // fade below brings it up.
        Look::SetAlpha(block, 0);
        block->SetActive(true);
    }
    const bool boss = PlayLevel().isBoss;
    ApplyBanner(BannerFor(db.GameLevel, db.targetMapID, boss));
    // Both lines wait off to the side at x = screenAspect, keeping their own height, and spring to
    // x = 0 once the block has begun to show.
    for (GameObject* line : {LevelBlockText.Get(), LevelBlockText2.Get()})
        if (line) line->transform.localPosition = {Tuner::screenAspect, line->transform.localPosition.y, 0};
    Look::Fade(LevelBlock.Get(), 1, {.duration = 0.3f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.2f);

    // The comparison keeps the running level from being destroyed should both handles name the
    // same object.
    if (GameObject* old = PrevLevel.Get(); old && old != CurrentLevel.Get()) {
        gameObject()->world()->Destroy(old);
    } else {
        // Coming from a won level the music that plays goes on.
        Tween::DelayedCall(gameObject(), 0.3f, [] { PlayAudio::Bgm(&Audios::LevelBGM, true); });
    }
    for (GameObject* line : {LevelBlockText.Get(), LevelBlockText2.Get()})
        if (line) Tween::MoveX(line, 0, {.duration = 0.8f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.3f);

    if ((view = GameScene::instance)) {
        Show(view->UIObjects, true);
        Show(view->FadeImage, true);
        Show(view->LevelMenuBoard, false);
    }
    StartBuilder();
    if (boss) {
        co_await WaitSeconds(0.3f);
        PlayAudio::StopBgm();
        // Started beside this routine, not awaited. The glasses begin to shrink about 1.4 s in, so
        // after the 1.6 s wait the banner text starts to fade while they are still going.
        StartRoutine(BossCupClickAni());
        co_await WaitSeconds(1.6f);
    } else {
        co_await WaitSeconds(0.7f);
    }

    for (GameObject* line : {LevelBlockText.Get(), LevelBlockText2.Get()})
        Look::Fade(line, 0, {.duration = 0.5f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.3f);

    if (!boss) InterstitialPacing();
    if (GameObject* block = LevelBlock.Get()) {
        // The fade outlives this routine, so its callback holds a handle and does nothing if the
        // block is gone by then.
        Handle<GameObject> h(block);
        Look::Fade(block, 0, {.duration = 0.5f, .ease = Ease::InOutSine, .onComplete = [h] {
            if (GameObject* b = h.Get()) b->SetActive(false);
        }});
    }
    // The lock opens as the block starts its 0.5 s fade, not when that fade ends.
    GameScene::changing = false;
}

// The glasses rush in for 0.6 s, clink, spring apart and start to shrink away 0.8 s later. They
// end inactive at scale 0, which is why the start sets position, lean and scale afresh. Either
// glass may be missing; the other then plays alone.
Routine CreateLevel::BossCupClickAni() {
    const auto& pal = PaletteOf(PlayGameDb().targetMapID);
    GameObject* left = At(BossCup1Obj, 0);
    GameObject* right = At(BossCup2Obj, 0);
    Show(BossCup1EffectBarGroup, true);
    Show(BossCup2EffectBarGroup, true);
    for (auto [glass, x, lean] : {std::tuple{left, -10.f, -15.f}, std::tuple{right, 10.f, 15.f}}) {
        if (!glass) continue;
        Vec3 p = glass->transform.position();
        glass->transform.SetPosition({x, p.y, p.z});
        glass->transform.SetRotation(lean);
        glass->transform.localScale = {1, 1, 1};
    }
    for (GameObject* part : {At(BossCup1Obj, 1), At(BossCup2Obj, 1)})
        if (part) {
            part->transform.SetRotation(0);
            Look::SetRgb(part, pal[4]);
        }
    Show(BossEffectBarGroup, true);
    for (GameObject* glass : {left, right})
        if (glass) glass->SetActive(true);
    co_await EndOfFrame();

    for (const Objects* bars : {&BossEffectBar, &BossCup1EffectBar, &BossCup2EffectBar})
        for (auto& bar : *bars) Look::SetRgb(bar.Get(), pal[5]);
    // Each side goes from 10 to 1.1 units off the middle, gaining speed up to the clink; the
    // rebound further down settles at 1.8.
    if (left) Tween::MoveX(left, -1.1f, {.duration = 0.6f, .ease = Ease::InSine});
    if (right) Tween::MoveX(right, 1.1f, {.duration = 0.6f, .ease = Ease::InSine});
    co_await WaitSeconds(0.6f);

    PlayAudio::Sfx(&Audios::Ding);
    if (EffectAni)
        for (auto& bar : BossEffectBar) EffectAni(bar.Get());
    for (auto [glass, x] : {std::pair{left, -1.8f}, std::pair{right, 1.8f}}) {
        if (!glass) continue;
        Tween::MoveX(glass, x, {.duration = 3.f, .ease = Ease::OutElastic});
        Tween::Rotate(glass, 0, {.duration = 2.f, .ease = Ease::OutElastic});
    }
    co_await WaitSeconds(0.2f);

    PlayAudio::Bgm(&Audios::BossBGM, true);
    for (GameObject* part : {At(BossCup1Obj, 1), At(BossCup2Obj, 1)})
        if (part) Tween::Rotate(part, 0, {.duration = 2.f, .ease = Ease::OutElastic});
    co_await WaitSeconds(0.6f);

    for (GameObject* glass : {left, right}) {
        if (!glass) continue;
        Handle<GameObject> h(glass);
        Tween::Scale(glass, 0.f, {.duration = 0.4f, .ease = Ease::InBack, .onComplete = [h] {
            if (GameObject* g = h.Get()) g->SetActive(false);
        }});
    }
    co_await WaitSeconds(0.3f);

    if (EffectAni)
        for (const Objects* bars : {&BossCup1EffectBar, &BossCup2EffectBar})
            for (auto& bar : *bars) EffectAni(bar.Get());
}

void CreateLevel::startButtonAni() { StartRoutine("nowButtonAni", nowButtonAni()); }

// Stopping the routine leaves the tween it last started, so that is killed too. The scale is reset
// because a pulse cut halfway leaves the button anywhere between 1 and 1.1.
void CreateLevel::stopButtonAni() {
    StopRoutine("nowButtonAni");
    if (GameObject* button = LevelButton(PlayGameDb().UnlockedLevel)) {
        Tween::Kill(button);
        button->transform.localScale = {1, 1, 1};
    }
}

// Has no end of its own: one pulse takes 1 s, and it repeats until stopButtonAni stops the routine
// by its name.
Routine CreateLevel::nowButtonAni() {
    // The button is looked up at every step: the furthest level moves on a win.
    while (true) {
        GameObject* button = LevelButton(PlayGameDb().UnlockedLevel);
        // The label sits inside the button, so both scales multiply: at the peak the text is 1.1 x
        // 1.1 = 1.21 times its resting size.
        for (GameObject* o : {button, LabelOf(button)})
            if (o) Tween::Scale(o, 1.1f, {.duration = 0.5f, .ease = Ease::OutSine});
        co_await WaitSeconds(0.5f);
        button = LevelButton(PlayGameDb().UnlockedLevel);
        for (GameObject* o : {button, LabelOf(button)})
            if (o) Tween::Scale(o, 1.f, {.duration = 0.5f, .ease = Ease::InSine});
        co_await WaitSeconds(0.5f);
    }
}
