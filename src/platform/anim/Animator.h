#pragma once
// Plays a timeline (assets/anim/NAME.json) on an object's subtree: keyed
// tracks of position, scale, rotation and alpha, and named events delivered
// to the object's behaviours. An integer parameter can start it.
//
//   { "length": 3.0, "startWhen": { "param": "animation", "value": 1 },
//     "tracks": [ { "path": "Logo", "property": "scale",
//                   "keys": [ { "t": 0, "v": [0] }, { "t": 0.4, "v": [1], "ease": "OutBack" } ] } ],
//     "events": [ { "t": 0.1, "call": "PlayClickSFX" }, { "t": 0.8, "call": "LoadScene", "int": 1 } ] }
#include "platform/anim/Ease.h"
#include "platform/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class ComponentRegistry;

struct AnimationEvent {
    float time = 0;
    std::string call;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

/// Behaviours on the animator's object that want its events.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

class Animator final : public Behaviour {
public:
    struct Key {
        float t = 0;
        std::vector<float> v;
        Ease ease = Ease::Linear; ///< of the segment that ends at this key
    };
    struct Track {
        std::string path;     ///< below the animator's object; "" = itself
        std::string property; ///< "pos", "scale", "rot", "alpha"
        std::vector<Key> keys;
    };
    struct Timeline {
        float length = 0;
        std::string startParam;
        int startValue = 1;
        std::vector<Track> tracks;
        std::vector<AnimationEvent> events;
    };

    std::string timeline; ///< name under assets/anim/
    float speed = 1;

    void Awake() override;
    void Update() override;

    /// Sets a parameter; the timeline's start parameter at its value starts it from the beginning.
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void Play();
    bool IsPlaying() const { return m_playing; }
    float Time() const { return m_time; }
    /// Parses a timeline; errors name the file.
    static bool Parse(const std::string& text, const std::string& file, Timeline& out, std::string& error);
    void SetTimeline(Timeline t) { m_timeline = std::move(t); m_loaded = true; }

private:
    void Apply(float t);
    void Fire(float from, float to);
    Timeline m_timeline;
    bool m_loaded = false;
    bool m_playing = false;
    float m_time = 0;
    std::map<std::string, int> m_params;
};

void RegisterAnimComponents(ComponentRegistry& registry);

} // namespace eng
