// The nine pours are data: each cocktail is a list of steps run one after
// the other, a step's wait deciding whether the next one starts in the same
// frame. Positions in the table are layout units on the cup (100 to a world
// unit), as the glass art is drawn; world moves are world units.
#include "ui/TopAni.h"
#include "core/Look.h"

#include "Technologies/RemoteConfig.h"
#include "core/Audios.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "ui/NoBlurCanvus.h"
#include "ui/PanelLook.h"

using namespace eng;

namespace {

constexpr float kLayout = 0.01f; // world units per layout unit
using Op = TopAni::Op;
using Who = TopAni::Who;
using Step = TopAni::Step;

// The end value goes to to.x and the start to to.y, the order Run reads them in. PourStep(0.44,
// 0.75, ...) therefore fills from 0.44 up to 0.75.
Step PourStep(float from, float to, float time, Ease ease, float wait = 0, int layers = 0b11) {
    return {.op = Op::Pour, .who = Who::Liqueur, .to = {to, from, 0}, .time = time, .ease = ease, .wait = wait, .layers = layers};
}
/// Scale of Item[i] to 1 over 0.5 s, ease-out-elastic.
Step Pop(int i, float wait = 0) {
    return {.op = Op::Scale, .index = i, .to = {1, 1, 1}, .time = 0.5f, .ease = Ease::OutElastic, .wait = wait};
}
/// Alpha of Item[i] to 1 over 0.3 s, linear.
Step FadeIn(int i, float wait = 0) {
    return {.op = Op::Fade, .index = i, .to = {1, 0, 0}, .time = 0.3f, .ease = Ease::Linear, .wait = wait};
}
/// Local Y of Item[i] by d layout units.
Step Rise(int i, float d, float time, float wait = 0) {
    // The distance is added to the current position and scaled by kLayout: 130 lifts the item by
    // 1.3 world units, -60 lowers it by 0.6.
    return {.op = Op::Rise, .index = i, .to = {d, 0, 0}, .time = time, .ease = Ease::OutElastic, .wait = wait};
}
Step Move(Op op, Who who, int i, Vec3 to, float time, Ease ease, float wait = 0) {
    return {.op = op, .who = who, .index = i, .to = to, .time = time, .ease = ease, .wait = wait};
}
Step Finale() { return {.op = Op::Finale}; }

// The order of the entries is a contract: Pour uses the cocktail type as index both here and in
// the saved LiqueurOpen list, so a new or moved entry must keep type and position in step.
std::vector<TopAni::Cocktail> Build() {
    using E = Ease;
    const Vec3 one{1, 1, 1}, squash{1, 0.8f, 1};
    std::vector<TopAni::Cocktail> c;
    // Item 2 finishes its 0.3 s sideways move before Items 0 and 1 are adopted by it; from then on
    // its rise and tilt carry both along. The waits up to the finale add up to 1.5 s, and
    // finalWait of 2 s covers the 2 s rise that starts just before it.
    c.push_back({"Martini",
                 {PourStep(0, 1, 1, E::InOutSine, 0.8f), Pop(0, 0.1f), Pop(1, 0.1f), Pop(2, 0.1f),
                  Move(Op::LocalX, Who::Item, 2, {70, 0, 0}, 0.3f, E::InSine, 0.3f),
                  {.op = Op::Adopt, .index = 0, .to = {2, 0, 0}}, {.op = Op::Adopt, .index = 1, .to = {2, 0, 0}, .wait = 0.1f},
                  Move(Op::LocalY, Who::Item, 2, {275, 0, 0}, 2, E::OutElastic),
                  Move(Op::RotateZ, Who::Item, 2, {15, 0, 0}, 1, E::InOutSine), Finale()},
                 2, TopAni::Ending::Panel1});
    // The pour has no wait, so the two fades and rises start in the same frame as the filling.
    // Items 2 and 3 begin to sink before their 0.5 s pops have ended, since a wait need not match
    // the tween's time.
    c.push_back({"TequilaSunrise",
                 {PourStep(0, 0.95f, 3, E::OutElastic), FadeIn(0), FadeIn(1), Rise(0, 130, 3), Rise(1, 130, 3, 0.5f),
                  Pop(2, 0.1f), Pop(3, 0.2f), Rise(2, -60, 2, 0.1f), Rise(3, -60, 2), Finale()},
                 1.8f, TopAni::Ending::RateUsUnlessNew});
    std::vector<Step> b52;
    // Fill levels that bound the three layers: 0 to 0.44, 0.44 to 0.75 and 0.75 to 1. Each pour
    // must start where the last one stopped, or the liquid would jump.
    const float layers[4] = {0, 0.44f, 0.75f, 1};
    for (int l = 0; l < 3; ++l) {
        // The mask 0b01 fills Liqueur[0] alone. With no wait, the squash to 0.6 on the next line
        // runs during the same 0.2 s.
        b52.push_back(PourStep(layers[l], layers[l + 1], 0.2f, E::InSine, 0, 0b01));
        b52.push_back(Move(Op::ScaleY, Who::Liqueur, 0, {0.6f, 0, 0}, 0.2f, E::OutSine, 0.2f));
        // The first two layers wait out the 0.8 s spring back, making 1 s per layer; the last has
        // no wait, so the finale starts together with its spring.
        b52.push_back(Move(Op::ScaleY, Who::Liqueur, 0, {1, 0, 0}, 0.8f, E::OutElastic, l < 2 ? 0.8f : 0));
    }
    b52.push_back(Finale());
    c.push_back({"B52Stratofortress", b52, 1.5f, TopAni::Ending::Panel3});
    // The finale stands in the middle here, and the release after it still runs as ordinary steps.
    // Cup, both liquid layers and Item 0 are squashed together, then let go. Item 0 flies in an
    // arc: its x move lasts 0.7 s while y goes up to 6 units in 0.35 s and down to 3.3 in the next
    // 0.35 s, before settling at 3.1.
    c.push_back({"PinkLady",
                 {PourStep(0, 1, 1, E::InOutSine, 0.7f), Move(Op::Scale, Who::Item, 0, one, 0.6f, E::OutElastic, 0.6f),
                  Move(Op::Scale, Who::Cup, 0, squash, 0.5f, E::OutCirc),
                  Move(Op::LocalY, Who::Item, 0, {290, 0, 0}, 0.5f, E::OutCirc),
                  Move(Op::LocalY, Who::Liqueur, 0, {180, 0, 0}, 0.5f, E::OutCirc),
                  Move(Op::LocalY, Who::Liqueur, 1, {180, 0, 0}, 0.5f, E::OutCirc),
                  Move(Op::Scale, Who::Liqueur, 0, squash, 0.5f, E::OutCirc),
                  Move(Op::Scale, Who::Liqueur, 1, squash, 0.5f, E::OutCirc, 0.5f), Finale(),
                  Move(Op::Scale, Who::Cup, 0, one, 0.8f, E::OutElastic),
                  Move(Op::LocalY, Who::Liqueur, 0, {213.5f, 0, 0}, 0.8f, E::OutElastic),
                  Move(Op::LocalY, Who::Liqueur, 1, {213.5f, 0, 0}, 0.8f, E::OutElastic),
                  Move(Op::Scale, Who::Liqueur, 0, one, 0.8f, E::OutElastic),
                  Move(Op::Scale, Who::Liqueur, 1, one, 0.8f, E::OutElastic),
                  Move(Op::LocalY, Who::Item, 0, {600, 0, 0}, 0.35f, E::OutSine),
                  Move(Op::LocalX, Who::Item, 0, {72, 0, 0}, 0.7f, E::OutSine, 0.35f),
                  Move(Op::LocalY, Who::Item, 0, {330, 0, 0}, 0.35f, E::InSine, 0.35f),
                  Move(Op::LocalY, Who::Item, 0, {310, 0, 0}, 0.7f, E::OutBack)},
                 2, TopAni::Ending::NextLevel});
    // Item 3 falls in two relative moves, 2 and then 1.2 world units, 3.2 in all. The wait of 0.7
    // s lets the first end before the second starts from where it stopped.
    c.push_back({"DeepseaBomb",
                 {PourStep(0, 1, 1, E::OutSine, 0.7f), Move(Op::Scale, Who::Item, 0, one, 0.5f, E::OutSine, 0.5f),
                  Pop(3, 0.5f), Move(Op::WorldYBy, Who::Item, 3, {-2, 0, 0}, 0.7f, E::InBack, 0.7f),
                  Move(Op::Scale, Who::Item, 1, one, 1, E::OutElastic),
                  Move(Op::WorldYBy, Who::Item, 3, {-1.2f, 0, 0}, 2, E::OutCubic),
                  Move(Op::RotateZ, Who::Item, 3, {-30, 0, 0}, 2, E::InOutSine),
                  Move(Op::Fade, Who::Item, 4, {0, 0, 0}, 1.2f, E::InOutSine, 0.2f),
                  Move(Op::Scale, Who::Item, 2, one, 0.6f, E::OutCubic), Finale()},
                 1.8f, TopAni::Ending::NextLevel});
    c.push_back({"BloodyMary",
                 {PourStep(0, 0.95f, 3, E::OutElastic), FadeIn(0), FadeIn(1), Rise(0, 150, 3), Rise(1, 150, 3, 0.5f),
                  Pop(2, 0.1f), Pop(3, 0.1f), Pop(4, 0.2f), Rise(2, -60, 2, 0.1f), Rise(3, -60, 2, 0.1f), Rise(4, -60, 2),
                  Finale()},
                 2, TopAni::Ending::NextLevel});
    c.push_back({"BlueHawaii",
                 {PourStep(0, 0.95f, 3, E::OutElastic), FadeIn(0), FadeIn(1), FadeIn(2), Rise(0, 90, 3), Rise(1, 90, 3),
                  Rise(2, 90, 3, 0.3f), Pop(3, 0.2f), Pop(4, 0.1f), Rise(3, -200, 2, 0.1f), Rise(4, -20, 2), Finale()},
                 1.8f, TopAni::Ending::NextLevel});
    // The Frame step puts one frame between the start of the 1.5 s move and the flip, which then
    // runs alongside it. The flip takes about 2 s, within the final wait of 3 s.
    c.push_back({"KingValle",
                 {PourStep(0, 1, 1, E::InOutSine, 1), Move(Op::LocalPos, Who::Item, 0, {105, 290, 0}, 1.5f, E::OutSine),
                  {.op = Op::Frame}, {.op = Op::Flip, .index = 0}, Finale()},
                 3, TopAni::Ending::NextLevel});
    // The five rises start 0.03 s apart, so the items follow one another in a ripple instead of
    // moving as one block.
    c.push_back({"MaiTai",
                 {PourStep(0, 0.95f, 3, E::OutElastic), FadeIn(0), FadeIn(1), FadeIn(2), FadeIn(3), FadeIn(4),
                  Rise(0, 130, 3, 0.03f), Rise(1, 130, 3, 0.03f), Rise(2, 130, 3, 0.03f), Rise(3, 130, 3, 0.03f),
                  Rise(4, 130, 3, 0.5f), Pop(5, 0.1f), Pop(6, 0.2f), Rise(5, -60, 2, 0.1f), Rise(6, -60, 2), Finale()},
                 2, TopAni::Ending::RateUsUnlessNew});
    return c;
}

// Prefers the object's own Image and falls back to one found among its children; null when there
// is none, in which case the pour skips that layer.
Image* FillOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* i = o->GetComponent<Image>()) return i;
    return o->GetComponentInChildren<Image>(true);
}

} // namespace

const std::vector<TopAni::Cocktail>& TopAni::Cocktails() {
    // Built on the first call and kept for the life of the program. Pour holds a reference to an
    // entry across its waits, so the table must not be rebuilt or resized.
    static const std::vector<Cocktail> table = Build();
    return table;
}

void TopAni::HookLevelBall() {
    // A null cup is ignored. An existing TopAni above the cup wins over making one, which keeps
    // its m_started flag in force for repeated landings.
    GlassBall::StartTopAni = [](GameObject* cup) {
        if (!cup) return;
        TopAni* ani = cup->GetComponentInParent<TopAni>();
        if (!ani) {
            FloorData* floor = cup->GetComponentInParent<FloorData>();
            GameObject* host = floor ? floor->gameObject() : cup;
            ani = host->AddComponent<TopAni>();
            // The glass is the one field NormalAni reads from the component, so a component made
            // here needs nothing more for an ordinary win.
            if (floor) ani->CupImage = floor->CupImage;
        }
        ani->StartAni();
    };
}

void TopAni::StartAni() {
    // The ball may land in the top cup more than once (a bounce on the rim);
    // the level ends once.
    if (m_started) {
        Log::Info("[TopAni] StartAni: this level's win animation already runs");
        return;
    }
    // Set before any routine starts, so a second landing during the animation neither counts
    // another win nor starts a second routine. Nothing here clears it again.
    m_started = true;
    ++GameScene::straightWinNumber;
    for (auto& item : Item) Look::Show(item.Get());
    if (!PlayLevel().isBoss) {
        StartRoutine(NormalAni());
        return;
    }
    // The case numbers are the same 0..8 as the positions in Cocktails(); any other value goes to
    // the default branch.
    switch (CocktailType) {
    case 0: StartRoutine(Martini()); break;
    case 1: StartRoutine(TequilaSunrise()); break;
    case 2: StartRoutine(B52Stratofortress()); break;
    case 3: StartRoutine(PinkLady()); break;
    case 4: StartRoutine(DeepseaBomb()); break;
    case 5: StartRoutine(BloodyMary()); break;
    case 6: StartRoutine(BlueHawaii()); break;
    case 7: StartRoutine(KingValle()); break;
    case 8: StartRoutine(MaiTai()); break;
    default:
        // Without a pour the level would never end: the ordinary win goes on.
        Log::Warning("[TopAni] no cocktail of type " + std::to_string(CocktailType) + "; playing the ordinary win");
        StartRoutine(NormalAni());
        break;
    }
}

Routine TopAni::NormalAni() {
    co_await EndOfFrame();
    Look::ToColor(CupImage.Get(), Color::White(), {.duration = 0.5f});
    PanelLook::PlaySfx(&Audios::Pass);
    if (GlassBall* ball = GlassBall::instance)
        if (GameObject* gj = ball->GJText.Get()) {
            gj->SetActive(true);
            Tween::Scale(gj, 1.f, {.duration = 0.7f, .ease = Ease::OutElastic});
        }
    co_await WaitSeconds(1);
    // Cleared before createLevel is called, as End does too.
    GameScene::changing = false;
    if (CreateLevel* flow = CreateLevel::instance) flow->createLevel();
}

// These nine are plain functions that hand back Pour's routine; the number passed must match the
// entry's position in Build.
Routine TopAni::Martini() { return Pour(0); }
Routine TopAni::TequilaSunrise() { return Pour(1); }
Routine TopAni::B52Stratofortress() { return Pour(2); }
Routine TopAni::PinkLady() { return Pour(3); }
Routine TopAni::DeepseaBomb() { return Pour(4); }
Routine TopAni::BloodyMary() { return Pour(5); }
Routine TopAni::BlueHawaii() { return Pour(6); }
Routine TopAni::KingValle() { return Pour(7); }
Routine TopAni::MaiTai() { return Pour(8); }

// Plays one table entry from opening to ending. Tweens only get started here and run on by
// themselves, so the timing comes from the waits alone: for type 0 that is 0.5 s opening, 1.5 s of
// step waits and 2 s final wait, about 4 s before End.
Routine TopAni::Pour(int type) {
    const Cocktail& c = Cocktails()[static_cast<size_t>(type)];
    GameDb& db = PlayGameDb();
    // A shorter saved list is grown with zeros first, so that indexing by type stays in range and
    // older entries keep their values.
    if (db.LiqueurOpen.size() < Tuner::MapCount) db.LiqueurOpen.resize(Tuner::MapCount, 0);
    // Only 0 turns into 1; a higher value stays, so winning the same boss again does not undo it.
    // This is done before the first wait, so the record does not depend on the animation reaching
    // its end.
    if (db.LiqueurOpen[static_cast<size_t>(type)] == 0) db.LiqueurOpen[static_cast<size_t>(type)] = 1;
    co_await EndOfFrame();
    Look::ToColor(CupImage.Get(), Color::White(), {.duration = 0.5f});
    PanelLook::PlaySfx(&Audios::Pass);
    co_await WaitSeconds(0.5f);
    // Not waited for: the ball's 0.3 s fade overlaps the first steps.
    if (GlassBall* ball = GlassBall::instance) Look::Fade(ball->GlassBallImage.Get(), 0, {.duration = 0.3f});
    for (const Step& s : c.steps) {
        Run(s);
        // Run does nothing for Frame; the pause of one frame happens here. A step with wait 0
        // falls through, and the next starts at once.
        if (s.op == Op::Frame) co_await EndOfFrame();
        else if (s.wait > 0) co_await WaitSeconds(s.wait);
    }
    co_await WaitSeconds(c.finalWait);
    End(c.ending);
}

// An index outside the list is logged and gives null, so a cup lacking a part loses that motion
// while the rest of the pour goes on. The index is ignored for the cup.
GameObject* TopAni::Target(Who who, int index) const {
    if (who == Who::Cup) return CupImage.Get();
    const auto& list = who == Who::Item ? Item : Liqueur;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Warning("[TopAni] " + std::string(who == Who::Item ? "Item" : "Liqueur") + "[" + std::to_string(index) +
                     "] is missing on " + gameObject()->name);
        return nullptr;
    }
    return list[static_cast<size_t>(index)].Get();
}

// Starts a single step and returns without waiting. Finale, Frame and Pour are handled first
// because they do not address one target object.
void TopAni::Run(const Step& s) {
    if (s.op == Op::Finale) return Finale();
    if (s.op == Op::Frame) return;
    if (s.op == Op::Pour) {
        // Handles, not raw pointers, go into the tween's callback, which looks each image up again
        // on every call and skips those that are gone.
        std::vector<Handle<Image>> fills;
        for (int k = 0; k < static_cast<int>(Liqueur.size()); ++k)
            if (s.layers & (1 << k))
                if (Image* i = FillOf(Liqueur[static_cast<size_t>(k)].Get())) fills.emplace_back(i);
        Tween::Value(gameObject(), s.to.y, s.to.x, [fills](float v) {
            for (auto& f : fills)
                if (Image* i = f.Get()) i->fillAmount = v;
        }, {.duration = s.time, .ease = s.ease});
        return;
    }
    GameObject* o = Target(s.who, s.index);
    if (!o) return;
    TweenDef def{.duration = s.time, .ease = s.ease};
    switch (s.op) {
    case Op::Scale: Tween::Scale(o, s.to, def); break;
    case Op::ScaleY: Tween::ScaleY(o, s.to.x, def); break;
    case Op::Rise:
        def.relative = true;
        // Here to.x is an offset, unlike LocalY below, where it is the end position.
        Tween::LocalMoveY(o, s.to.x * kLayout, def);
        break;
    case Op::LocalX: Tween::LocalMoveX(o, s.to.x * kLayout, def); break;
    case Op::LocalY: Tween::LocalMoveY(o, s.to.x * kLayout, def); break;
    case Op::LocalPos: Tween::LocalMove(o, {s.to.x * kLayout, s.to.y * kLayout, 0}, def); break;
    case Op::WorldYBy:
        def.relative = true;
        // World moves are not multiplied by kLayout: -2 means two world units down, not 0.02.
        Tween::MoveY(o, s.to.x, def);
        break;
    case Op::RotateZ: Tween::LocalRotate(o, s.to.x, def); break;
    case Op::Fade: Look::Fade(o, s.to.x, def); break;
    case Op::Adopt:
        // The new parent's index travels as a float in to.x; a missing parent leaves the item
        // where it is.
        if (GameObject* parent = Target(Who::Item, static_cast<int>(s.to.x))) o->SetParent(parent, true);
        break;
    // The flip runs as its own routine with its own fixed timing; the step's time and ease are not
    // used.
    case Op::Flip: StartRoutine(SelfRotate(o)); break;
    default: break;
    }
}

void TopAni::Finale() {
    if (GameObject* text = LiqueurText.Get()) Tween::Scale(text, 1.f, {.duration = 0.7f, .ease = Ease::OutElastic});
    if (GameObject* fx = FireWork.Get()) {
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<ParticleSystem>()) {
            // A system without a rate is a one-shot burst.
            if (ps->rate > 0) ps->Play();
            else ps->Burst(ps->maxParticles > 0 ? ps->maxParticles : 60);
        }
    }
}

// Leaves the level in one of two ways: an overlay panel, or directly the next level. The changing
// flag is dropped first in both.
void TopAni::End(Ending e) {
    GameScene::changing = false;
    auto panel = [this](int k) {
        // openJohnOrFB is a routine, so it has to be started, not just called; this component runs
        // it.
        if (NoBlurCanvus* canvas = NoBlurCanvus::instance) StartRoutine(canvas->openJohnOrFB(k, 0));
        else Log::Warning("[TopAni] no overlay canvas for panel " + std::to_string(k));
    };
    auto next = [] {
        // The music is stopped only on the direct way to the next level; the panel branch leaves
        // it alone.
        if (Audios* a = PanelLook::Sound()) a->StopBgm();
        if (CreateLevel* flow = CreateLevel::instance) flow->createLevel();
    };
    switch (e) {
    case Ending::Panel1: panel(1); break;
    case Ending::Panel3: panel(3); break;
    case Ending::NextLevel: next(); break;
    case Ending::RateUsUnlessNew:
        // With IsNewIOSApp set, panel 2 is skipped and the next level starts straight away.
        if (PanelLook::Config().IsNewIOSApp) next();
        else panel(2);
        break;
    }
}

Routine TopAni::SelfRotate(GameObject* target) {
    // The target may disappear during the waits, so it is held by handle and looked up before each
    // tween.
    Handle<GameObject> t(target);
    co_await EndOfFrame();
    // Scaling x through zero to the opposite sign looks like a turn. Four turns of 0.4 s are
    // waited for, 1.6 s in all.
    const float turns[4] = {-1, 1, -1, 1};
    for (float x : turns) {
        if (GameObject* o = t.Get()) Tween::ScaleX(o, x, {.duration = 0.4f, .ease = Ease::InOutSine});
        co_await WaitSeconds(0.4f);
    }
    // The fifth turn leaves the object mirrored at x scale -1 and is not waited for.
    if (GameObject* o = t.Get()) Tween::ScaleX(o, -1, {.duration = 0.4f, .ease = Ease::InOutSine});
}
