/*
 * Turns enable switches into lifecycle steps and passes routine calls on to the world. SetEnabled
 * acts at once only when the owner is active in a world that isn't constructing; otherwise it just
 * stores the flag. Routines are started with the behaviour as their owner, which lets its
 * destructor stop them all.
 */
#include "platform/scene/Component.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return m_owner->transform; }

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World* w = m_owner ? m_owner->world() : nullptr;
    if (!w || w->m_constructionDepth > 0 || !m_owner->activeInHierarchy()) return;
    if (enabled) {
        if (!m_awoken) {
            // Set before the call, so Awake isn't entered again if it toggles this component
            // itself.
            m_awoken = true;
            World::Guard("Awake", this, [this] { Awake(); });
        }
        w->GoLive(this);
    } else {
        w->GoDead(this);
    }
}

Behaviour::~Behaviour() {
    // Goes through the current world, so no owner is needed here; without a world the call is
    // skipped.
    if (World* w = World::Current()) w->routines.StopAll(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return StartRoutine(std::string{}, std::move(routine)); }

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine) {
    GameObject* go = gameObject();
    // A behaviour without an owner is refused as well, and the message then shows "?" for its
    // path.
    if (!go || !go->activeInHierarchy()) {
        Log::Warning("routine \"" + name + "\" not started: its object " + (go ? go->Path() : std::string("?")) +
                     " is inactive");
        return {};
    }
    return RoutineHandle{go->world()->routines.Start(this, std::move(name), std::move(routine))};
}

void Behaviour::StopRoutine(std::string_view name) {
    if (World* w = World::Current()) w->routines.StopByName(this, name);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // An empty handle, such as a refused start returns, is ignored.
    if (World* w = World::Current(); w && handle) w->routines.Stop(handle.id);
}

void Behaviour::StopAllRoutines() {
    if (World* w = World::Current()) w->routines.StopAll(this);
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
    World* w = World::Current();
    return w && w->routines.IsRunning(this, name);
}

} // namespace eng
