#pragma once
// Box2D's contact listener. It only records: nothing may change the world
// while Box2D is inside a step.
#include "platform/physics/ContactEvent.h"

#include <box2d/box2d.h>

#include <vector>

namespace eng {

class ContactRecorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Everything recorded since the last take, in order.
    std::vector<ContactEvent> Take();

private:
    bool Record(b2Contact* contact, bool begin);
    std::vector<ContactEvent> m_events;
};

} // namespace eng
