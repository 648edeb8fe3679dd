/*
 * Shows a test in which order a World calls its behaviours: recorders sharing one Journal append
 * "id.Step" lines as the calls arrive, while StepFrames moves the world on by fixed time steps.
 */
#pragma once
// A behaviour that writes its lifecycle steps into a shared journal.
#include "platform/scene/World.h"

#include <string>
#include <vector>

namespace testsupport {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

class Recorder : public eng::Behaviour {
public:
    Recorder(Journal* j, std::string id) : m_j(j), m_id(std::move(id)) {}
    void Awake() override { m_j->Add(m_id + ".Awake"); }
    void OnEnable() override { m_j->Add(m_id + ".OnEnable"); }
    void Start() override { m_j->Add(m_id + ".Start"); }
    void Update() override {
        m_j->Add(m_id + ".Update");
        // Runs after this frame's line is written, so lines added by the hook follow it.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { m_j->Add(m_id + ".OnDisable"); }
    void OnDestroy() override { m_j->Add(m_id + ".OnDestroy"); }
    std::function<void()> onUpdate;

private:
    // Not owned; it must outlive the recorder, since OnDestroy still writes to it.
    Journal* m_j;
    std::string m_id;
};

inline void StepFrames(eng::World& w, int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) w.Step(dt);
}

} // namespace testsupport
