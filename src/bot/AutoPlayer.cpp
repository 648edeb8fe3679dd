#include "bot/AutoPlayer.h"

#include "bot/AdBot.h"
#include "bot/CrossSellBot.h"
#include "bot/MapScreenBot.h"
#include "bot/PanelBot.h"
#include "platform/app/Application.h"

#include "levels/Tuner.h"
#include "play/BuildFloors.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "ui/NoBlurCanvus.h"
#include "play/WindZoneScript.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

using namespace eng;

AutoPlayer::Outcome AutoPlayer::Predict(const Shot& s) {
    const float dt = 0.02f, g = -9.81f * s.gravityScale;
    float x = s.launchX, y = s.launchY, vx = s.vx, vy = s.vy, t = 0;
    bool cleared = false, solid = false;
    std::vector<bool> inside(s.winds.size(), false);
    for (int step = 0; step < 400; ++step) {
        // Wind reaches a ball that stayed in the zone since the last step.
        for (size_t i = 0; i < s.winds.size(); ++i) {
            const Wind& w = s.winds[i];
            bool in = std::fabs(x - w.center.x) < w.size.x / 2 + s.radius && std::fabs(y - w.center.y) < w.size.y / 2 + s.radius;
            if (in && inside[i]) vx += w.toLeft ? -WindZoneScript::kPushPerStep : WindZoneScript::kPushPerStep;
            inside[i] = in;
        }
        vy += g * dt;
        x += vx * dt;
        y += vy * dt;
        t += dt;
        if (y > s.solidY) solid = true;
        // A wall turns a passing (not yet solid) ball right round; a solid one
        // keeps only the ice cube's bounciness.
        const float back = solid ? kWallBounce : 1.f;
        if (x > s.fieldHalf - s.radius && vx > 0) vx = -vx * back;
        if (x < -s.fieldHalf + s.radius && vx < 0) vx = -vx * back;
        if (y > s.apexClear) cleared = true;
        float tl = t + kLaunchDelay;
        float glassX = GlassAt(s, tl);
        // Below the bar the rising ball passes through glasses; only a solid one hits rims.
        for (const Rim& r : s.rims) {
            if (!solid) break;
            float cx = std::clamp(x, glassX + r.dx - r.halfW, glassX + r.dx + r.halfW);
            float cy = std::clamp(y, r.y - r.halfH, r.y + r.halfH);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < s.radius * s.radius) return {};
        }
        if (cleared && vy < 0 && y <= s.restY) {
            return {true, x, glassX, t};
        }
    }
    return {};
}

bool AutoPlayer::Rims(const GameObject& cup, std::vector<Rim>& rims, float& top, float& innerHalf) {
    rims.clear();
    const float a = cup.transform.localRotation * 3.14159265f / 180.f;
    const float c = std::cos(a), sn = std::sin(a);
    const Vec3 at = cup.transform.position();
    for (GameObject* child : cup.Children()) {
        if (child->tag != "CupEdge") continue;
        auto* box = child->GetComponent<BoxCollider2D>();
        if (!box) continue;
        Vec3 local = child->transform.localPosition;
        float ox = local.x + box->offset().x, oy = local.y + box->offset().y;
        float hw = box->size().x / 2, hh = box->size().y / 2;
        // The box turned with the glass, bounded by an upright box.
        Rim r{.dx = ox * c - oy * sn, .y = at.y + ox * sn + oy * c,
              .halfW = std::fabs(hw * c) + std::fabs(hh * sn), .halfH = std::fabs(hw * sn) + std::fabs(hh * c)};
        top = rims.empty() ? r.y + r.halfH : std::max(top, r.y + r.halfH);
        float in = std::fabs(r.dx) - r.halfW;
        innerHalf = rims.empty() ? in : std::min(innerHalf, in);
        rims.push_back(r);
    }
    return !rims.empty();
}

float AutoPlayer::GlassAt(const Shot& s, float t) {
    if (s.targetOmega <= 0) return s.targetX + s.targetVX * t + 0.5f * s.targetAX * t * t;
    // A smooth sweep between the edges is a swing about the middle.
    float w = s.targetOmega;
    float phase = std::atan2(-s.targetVX / w, s.targetX);
    float amp = std::hypot(s.targetX, s.targetVX / w);
    return amp * std::cos(phase + w * t);
}

float AutoPlayer::SwingRate(const std::deque<Sample>& h) {
    double ax = 0, xx = 0;
    for (size_t i = 2; i < h.size(); ++i) {
        double d1 = h[i - 1].t - h[i - 2].t, d2 = h[i].t - h[i - 1].t;
        if (d1 <= 0 || d2 <= 0) continue;
        double v1 = (h[i - 1].x - h[i - 2].x) / d1, v2 = (h[i].x - h[i - 1].x) / d2;
        double a = (v2 - v1) / ((d1 + d2) / 2);
        double x = h[i - 1].x;
        ax += a * x;
        xx += x * x;
    }
    // Too near the middle to read the swing, or no swing at all.
    if (xx < 1.0 || ax >= 0) return 0;
    return static_cast<float>(std::sqrt(-ax / xx));
}

void AutoPlayer::Track(std::deque<Sample>& h, double t, float x, size_t keep) {
    if (!h.empty() && h.back().t == t) return;
    h.push_back({t, x});
    while (h.size() > keep) h.pop_front();
}

void AutoPlayer::Motion(const std::deque<Sample>& h, float& v, float& a) {
    v = a = 0;
    if (h.size() < 3) return;
    const Sample& p0 = h[h.size() - 3];
    const Sample& p1 = h[h.size() - 2];
    const Sample& p2 = h[h.size() - 1];
    float d1 = static_cast<float>(p1.t - p0.t), d2 = static_cast<float>(p2.t - p1.t);
    if (d1 <= 0 || d2 <= 0) return;
    float v1 = (p1.x - p0.x) / d1, v2 = (p2.x - p1.x) / d2;
    v = v2;
    a = (v2 - v1) / ((d1 + d2) / 2);
}

namespace {
std::vector<std::pair<std::string, AutoPlayer::ScreenStep>>& StepList() {
    static std::vector<std::pair<std::string, AutoPlayer::ScreenStep>> steps;
    return steps;
}

// The bot's own screens come first, a shown advert first of all: it covers every screen.
std::vector<std::pair<std::string, AutoPlayer::ScreenStep>>& ScreenSteps() {
    static bool s_registered = false;
    if (!s_registered) {
        s_registered = true;
        std::vector<std::pair<std::string, AutoPlayer::ScreenStep>> others;
        others.swap(StepList());
        AdBot::Register();
        CrossSellBot::Register();
        MapScreenBot::Register();
        PanelBot::Register();
        for (auto& [name, step] : others) AutoPlayer::RegisterScreenStep(name, std::move(step));
    }
    return StepList();
}
} // namespace

void AutoPlayer::RegisterScreenStep(const std::string& name, ScreenStep step) {
    for (auto& [n, s] : StepList())
        if (n == name) {
            s = std::move(step);
            return;
        }
    StepList().emplace_back(name, std::move(step));
}

namespace {
/// The frame the last tap was asked for; its press is seen on the next frame
/// and its release (and click) on the one after.
int64_t s_tapFrame = -100;
} // namespace

bool AutoPlayer::TapInFlight() {
    const int64_t now = Time::frameCount();
    // A new world starts its count again: an older tap is not in flight.
    return now >= s_tapFrame && now <= s_tapFrame + 2;
}

void AutoPlayer::TapAt(Vec2 canvasPoint) {
    Input::QueueTouchCanvas(0, TouchPhase::Began, canvasPoint);
    Input::QueueTouchCanvas(0, TouchPhase::Ended, canvasPoint);
    s_tapFrame = Time::frameCount();
}

bool AutoPlayer::TapOn(const GameObject& target) {
    if (TapInFlight()) return false;
    EventSystem* events = EventSystem::Current();
    Vec2 at;
    std::string why;
    if (!events || !events->AimAt(target, at, why)) return false;
    TapAt(at);
    return true;
}

bool AutoPlayer::TapOnPaced(const GameObject& target) {
    static double s_lastTap = -1;
    const double now = eng::Time::unscaledTime();
    // A clock that went back (a new run in this process) starts afresh.
    if (s_lastTap >= 0 && now - s_lastTap <= 0.5 && now >= s_lastTap) return false;
    if (!TapOn(target)) return false;
    s_lastTap = now;
    return true;
}

void AutoPlayer::AttachIfAsked() {
    eng::Application* app = eng::Application::Current();
    if (!app || !app->options().autoplay) return;
    GameObject* bot = app->world().CreateObject("AutoPlayer");
    bot->SetPersistent(true);
    bot->AddComponent<AutoPlayer>()->endless = app->options().autoplayMode == "endless";
}

bool AutoPlayer::EndlessStep() {
    GameScene* view = GameScene::instance;
    if (!view) return false;
    // Home: the endless button, once the home screen has settled.
    if (view->SceneStatus == GameScene::StayInScene::Home) {
        if (GameScene::changing) return true;
        NoBlurCanvus* canvas = NoBlurCanvus::instance;
        if (canvas && canvas->EndlessButton) TapOn(*canvas->EndlessButton);
        return true;
    }
    CreateLevelInfinity* flow = CreateLevelInfinity::instance;
    if (!flow || !CreateLevelInfinity::CurrentLevel || GameScene::isInLevelMode) return false;
    // The game-over screen: its result button starts the next run.
    if (GameObject* result = flow->ResultButton.Get(); result && result->activeInHierarchy()) {
        if (TapOn(*result)) endlessRuns += 1;
        return true;
    }
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    if (!ball || !ball->inCup || !ball->canPunch || GameScene::GameOver || GameScene::changing) return true;
    std::vector<Wind> winds;
    if (BuildInfinity* b = BuildInfinity::instance)
        for (const auto& zone : b->TheWindZone) AddWind(zone.Get(), winds);
    TryShot(*ball->gameObject(), ball->TheCup.Get(), winds);
    return true;
}

void AutoPlayer::AddWind(GameObject* zone, std::vector<Wind>& winds) {
    WindZoneScript* wz = zone && zone->activeInHierarchy() ? zone->GetComponentInChildren<WindZoneScript>() : nullptr;
    if (!wz) return;
    auto* box = wz->gameObject()->GetComponent<BoxCollider2D>();
    if (!box) return;
    Vec3 p = wz->transform().position();
    winds.push_back({{p.x + box->offset().x, p.y + box->offset().y}, box->size(), wz->toLeft});
}

void AutoPlayer::Update() {
    // One tap at a time: the last one's frames run before anything else is done.
    if (TapInFlight()) return;
    if (endless && EndlessStep()) return;
    for (auto& [name, step] : ScreenSteps())
        if (step(*this)) return;
    CreateLevel* flow = CreateLevel::instance;
    if (!flow) return;
    // Outside play: go forward to the furthest unlocked level, by its button.
    if (!flow->CurrentLevel && !GameScene::changing) {
        if (GameObject* b = CreateLevel::LevelButton(PlayGameDb().UnlockedLevel)) TapOn(*b);
        return;
    }
    GlassBall* ball = GlassBall::instance;
    if (!ball || !ball->inCup || !ball->canPunch || GameScene::GameOver || GameScene::changing) return;
    std::vector<Wind> winds;
    // The builder's list of zones, not a walk of the whole level each frame.
    if (flow->CurrentLevel && BuildFloors::instance)
        for (const auto& zone : BuildFloors::instance->windZoneList) AddWind(zone.Get(), winds);
    TryShot(*ball->gameObject(), ball->TheCup.Get(), winds);
}

void AutoPlayer::TryShot(const GameObject& ballObj, GameObject* launch, const std::vector<Wind>& winds) {
    auto* fd = launch && launch->Parent() ? launch->Parent()->GetComponent<FloorData>() : nullptr;
    GameObject* target = fd ? fd->nextCup.Get() : nullptr;
    auto* lc = launch ? launch->GetComponent<PlayerCup>() : nullptr;
    auto* tc = target ? target->GetComponent<PlayerCup>() : nullptr;
    if (!lc || !tc) return;
    if (launch != m_launch.Get() || target != m_target.Get()) {
        m_launch = Handle<GameObject>(launch);
        m_target = Handle<GameObject>(target);
        m_launchHist.clear();
        m_targetHist.clear();
        m_restSince = Time::time();
    }
    double now = Time::time();
    // A glass it finds no clean shot from for long is left by the best shot
    // it sees, and at last by any: a player does not wait for ever.
    const double waited = now - m_restSince;
    if (waited > 2 * kPatience) {
        GameObject* area = CreateLevel::ShootArea();
        if (area && TapOn(*area)) Shoot(now);
        return;
    }
    const bool impatient = waited > kPatience;
    Track(m_launchHist, now, launch->transform.position().x, 6);
    // Half a second of the next glass: enough to read its swing.
    Track(m_targetHist, now, target->transform.position().x, 30);
    if (m_launchHist.size() < 3 || m_targetHist.size() < 3) return;

    float lv, la, tv, ta;
    Motion(m_launchHist, lv, la);
    Motion(m_targetHist, tv, ta);
    // The lean a player sees: a glass tilted left (positive angle) shoots left.
    bool leansLeft = launch->transform.localRotation > 0;
    // A glass still turning gives no clean shot: wait until it has settled.
    const float lean = std::fabs(launch->transform.localRotation);
    if (std::fabs(lean - (lc->ifTilt ? Tuner::tileAngle : 0.f)) > 0.5f) return;
    GlassBall::Launch l = GlassBall::LaunchFor(lc->ifHigh, lc->ifNarrow, lc->ifTilt, leansLeft);

    Shot s;
    float d = kLaunchDelay;
    // The ball as it sits, carried on by its glass until it leaves.
    const Vec3 at = ballObj.transform.position();
    s.launchX = at.x + lv * d;
    s.launchY = at.y;
    s.vx = l.vx;
    s.vy = l.vy;
    s.gravityScale = l.gravityScale;
    s.targetX = target->transform.position().x;
    s.targetVX = tv;
    s.targetAX = ta;
    s.targetOmega = SwingRate(m_targetHist);
    float rimTop = 0, rimInner = 0;
    bool rims = Rims(*target, s.rims, rimTop, rimInner);
    s.restY = rims ? rimTop + s.radius : target->transform.position().y + GlassBall::RestHeight(*tc);
    // The ball turns solid on the next floor's bar and must rise past it.
    GameObject* bar = target->Parent() ? target->Parent()->Find("EnableBar") : nullptr;
    auto* barBox = bar ? bar->GetComponent<BoxCollider2D>() : nullptr;
    if (barBox) {
        float barY = bar->transform.position().y + barBox->offset().y;
        s.solidY = barY - barBox->size().y / 2 - s.radius;
        s.apexClear = s.solidY;
    } else {
        s.apexClear = s.restY + 2.5f;
        s.solidY = s.apexClear - 0.75f;
    }
    s.fieldHalf = Tuner::screenAspect / 200;
    s.winds = winds;
    Outcome o = Predict(s);
    if (!o.reaches) return;
    // Inside the glass with room to spare, at the best moment of the pass:
    // now, unless a shot one frame later would land closer.
    float inner = rims ? rimInner - s.radius - 0.05f : (tc->cupWidth / 200 * (tc->ifNarrow ? 0.8f : 0.85f) - 0.45f) * 0.6f;
    float err = std::fabs(o.x - o.targetX);
    if (err > (impatient ? 2.5f * inner : inner)) return;
    const float frame = 1.f / 60.f;
    Shot later = s;
    later.launchX += lv * frame + 0.5f * la * frame * frame;
    later.targetX = GlassAt(s, frame);
    later.targetVX = (GlassAt(s, 2 * frame) - s.targetX) / (2 * frame);
    later.targetAX += 0;
    Outcome o2 = Predict(later);
    if (!impatient && o2.reaches && std::fabs(o2.x - o2.targetX) < err) return;
    // The shot: a tap on the shoot area, as a player's. Nothing when it is covered.
    GameObject* area = CreateLevel::ShootArea();
    if (area && TapOn(*area)) Shoot(now);
}

void AutoPlayer::Shoot(double now) {
    taps += 1;
    // The wait for a clean shot starts again, also when the ball comes back to this glass.
    m_restSince = now;
}
