/*
 * Plays keyframed timelines read from JSON onto an object and its children. Awake loads the file
 * through Parse, SetInteger starts playback when the timeline's start parameter gets its start
 * value, and Update moves the time on. Each step first poses the targets in Apply and then raises
 * the events it passed in Fire, so receivers see the new pose. Setting speed to 0 freezes playback
 * in place, even from within an event.
 */
#include "platform/anim/Animator.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {

// Builds into a local timeline and moves it to out at the end, so a failed parse leaves out
// untouched. Fields read with at() are required and throw when missing, while those read with
// value() have defaults; each such failure ends up in error with the file name in front.
bool Animator::Parse(const std::string& text, const std::string& file, Timeline& out, std::string& error) {
    try {
        auto j = nlohmann::json::parse(text);
        Timeline t;
        t.length = j.value("length", 0.f);
        if (j.contains("startWhen")) {
            t.startParam = j["startWhen"].value("param", std::string());
            t.startValue = j["startWhen"].value("value", 1);
        }
        for (const auto& tr : j.value("tracks", nlohmann::json::array())) {
            Track track;
            track.path = tr.value("path", std::string());
            track.property = tr.at("property").get<std::string>();
            if (track.property != "pos" && track.property != "scale" && track.property != "rot" && track.property != "alpha")
                throw std::runtime_error("unknown property \"" + track.property + "\"");
            for (const auto& k : tr.at("keys")) {
                Key key;
                key.t = k.at("t").get<float>();
                key.v = k.at("v").get<std::vector<float>>();
                if (key.v.empty()) throw std::runtime_error("a key needs a value");
                if (k.contains("ease")) {
                    auto e = EaseFromName(k["ease"].get<std::string>());
                    if (!e) throw std::runtime_error("unknown ease " + k["ease"].dump());
                    key.ease = *e;
                }
                track.keys.push_back(std::move(key));
            }
            // Apply needs keys in rising time order. The stable sort keeps file order for equal
            // times, which allows a jump: with values 0 and 5 both at 1 s, the track glides to 0
            // and then continues from 5.
            std::stable_sort(track.keys.begin(), track.keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
            t.tracks.push_back(std::move(track));
        }
        for (const auto& e : j.value("events", nlohmann::json::array())) {
            AnimationEvent ev;
            ev.time = e.at("t").get<float>();
            ev.call = e.at("call").get<std::string>();
            ev.intParameter = e.value("int", 0);
            ev.floatParameter = e.value("float", 0.f);
            ev.stringParameter = e.value("string", std::string());
            t.events.push_back(std::move(ev));
        }
        std::stable_sort(t.events.begin(), t.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        out = std::move(t);
        return true;
    } catch (const std::exception& ex) {
        error = file + ": " + ex.what();
        return false;
    }
}

void Animator::Awake() {
    if (m_loaded || timeline.empty()) return;
    std::string file = SceneLoader::AssetsRoot() + "/anim/" + timeline + ".json";
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // A file that cannot be opened skips Parse and leaves error empty, which picks the "cannot
    // read" message below.
    if (!in || !Parse(ss.str(), "anim/" + timeline + ".json", m_timeline, error)) {
        Log::Error("Animator: " + (error.empty() ? "cannot read anim/" + timeline + ".json" : error));
        return;
    }
    m_loaded = true;
}

void Animator::SetInteger(const std::string& name, int value) {
    m_params[name] = value;
    // Setting the start value again restarts the timeline from 0. Before the timeline has loaded,
    // the value is only stored and starts nothing.
    if (m_loaded && name == m_timeline.startParam && value == m_timeline.startValue) Play();
}

int Animator::GetInteger(const std::string& name) const {
    auto it = m_params.find(name);
    return it == m_params.end() ? 0 : it->second;
}

void Animator::Play() {
    m_playing = true;
    m_time = 0;
    Apply(0);
    // Fire leaves out its lower bound, so starting from -1 lets events at time 0 run.
    Fire(-1, 0);
}

void Animator::Update() {
    if (!m_playing || speed == 0) return;
    float prev = m_time;
    // Held at the length so that the last step lands on it: with length 2, a step of 0.2 from 1.9
    // gives 2, and events at 2 still fire.
    m_time = std::min(m_timeline.length, m_time + Time::deltaTime() * speed);
    Apply(m_time);
    Fire(prev, m_time);
    // Checked after Fire, which may have set m_time back to an event that froze the animation;
    // playback then stays on and resumes with the speed.
    if (m_time >= m_timeline.length) m_playing = false;
}

void Animator::Fire(float from, float to) {
    Handle<Animator> self(this);
    for (const AnimationEvent& e : m_timeline.events) {
        // Open below and closed above, so an event on the border of two steps fires once: one at
        // 0.5 belongs to the step from 0 to 0.5, not to the next.
        if (!(e.time > from && e.time <= to)) continue;
        GameObject* go = gameObject();
        for (auto& c : go->Components())
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) {
                World::Guard("OnAnimationEvent", c.get(), [&] { r->OnAnimationEvent(e); });
                if (!self) return; // an event destroyed the animator
            }
        // An event that froze the animation stops the later ones of this step.
        if (speed == 0) {
            // Going back to the event's time keeps later ones due: in a step from 1.0 to 1.5
            // frozen at 1.2, an event at 1.4 fires after the speed is restored.
            m_time = e.time;
            return;
        }
    }
}

void Animator::Apply(float t) {
    for (const Track& tr : m_timeline.tracks) {
        if (tr.keys.empty()) continue;
        // An empty path means the animator's own object. The target is looked up on every step,
        // and a track whose target is missing is skipped.
        GameObject* target = tr.path.empty() ? gameObject() : gameObject()->Find(tr.path);
        if (!target) continue;
        auto next = std::find_if(tr.keys.begin(), tr.keys.end(), [t](const Key& k) { return k.t > t; });
        std::vector<float> v;
        // Before its first key a track holds the first value, and after its last key the last one.
        if (next == tr.keys.begin()) v = next->v;
        else if (next == tr.keys.end()) v = tr.keys.back().v;
        else {
            const Key& a = *(next - 1);
            const Key& b = *next;
            float p = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
            // The ease belongs to the key being approached. Between 0 at 1 s and 10 at 3 s, time
            // 1.5 gives p = 0.25, so a linear ease yields 2.5.
            float e = Evaluate(b.ease, p);
            v.resize(std::max(a.v.size(), b.v.size()));
            for (size_t i = 0; i < v.size(); ++i) {
                // A key with fewer numbers repeats its last one: from [1] to [2, 4], the second
                // component runs from 1 to 4.
                float va = a.v[std::min(i, a.v.size() - 1)], vb = b.v[std::min(i, b.v.size() - 1)];
                v[i] = va + (vb - va) * e;
            }
        }
        // The same repeat lets one number serve both axes, so a scale of [1.5] is uniform.
        auto at = [&](size_t i) { return v[std::min(i, v.size() - 1)]; };
        auto& tf = target->transform;
        // Positions are two-dimensional and keep the target's own z, whereas a scale track sets z
        // to 1.
        if (tr.property == "pos") tf.localPosition = {at(0), at(1), tf.localPosition.z};
        else if (tr.property == "scale") tf.localScale = {at(0), at(1), 1};
        else if (tr.property == "rot") tf.localRotation = at(0);
        else if (tr.property == "alpha") {
            // A Graphic takes the alpha first; a CanvasGroup on the same object is used only when
            // there is none.
            if (auto* g = target->GetComponent<Graphic>()) g->color.a = at(0);
            else if (auto* cg = target->GetComponent<CanvasGroup>()) cg->alpha = at(0);
        }
    }
}

// Awake picks its file by timeline, so these fields must be filled in before it runs.
void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator", [](Animator& a, FieldReader& f) {
        f.Read("timeline", a.timeline);
        f.Read("speed", a.speed);
    });
}

} // namespace eng
