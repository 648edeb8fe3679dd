#pragma once
// Turns recorded contact events into callbacks after the step. It keeps the
// touching pairs so that triggers get a stay on every later step and every
// exit matches an enter that was delivered.
//
// Each callback goes to the enabled PhysicsListener behaviours of the side's
// object (and of its body's object). Handles are checked before every call:
// a side whose object is destroyed, inactive or whose collider is disabled by
// an earlier callback gets no enter or stay; an exit still reaches a side
// whose object lives on.
#include "platform/physics/ContactEvent.h"

#include <functional>
#include <vector>

namespace eng {

class PhysicsListener;

class ContactDispatcher {
public:
    /// Delivers the events in order, then the stays of pairs that began before this step.
    void Deliver(std::vector<ContactEvent> events);
    /// Touching pairs known now.
    size_t PairCount() const { return m_pairs.size(); }
    void Clear() { m_pairs.clear(); }

private:
    struct Pair {
        ContactEvent begin;
        bool enteredA = false, enteredB = false;
        bool fresh = true; ///< began this step: no stay yet
    };
    void Begin(const ContactEvent& e);
    void End(const ContactEvent& e);
    void Stays();
    /// fn on every listener of the side's objects; false when nothing was reachable.
    static bool Notify(const ContactSide& side, const char* what, const std::function<void(PhysicsListener&)>& fn);

    std::vector<Pair> m_pairs;
};

} // namespace eng
