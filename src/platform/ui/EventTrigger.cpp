/*
 * Keeps callbacks tagged by event type and runs the matching ones in list order. Fire copies them
 * out first, so a callback may Add or Clear without upsetting the loop that is running it.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace eng {

void EventTrigger::Add(EventTriggerType type, std::function<void()> callback) {
    // An empty function is dropped here, since calling it would throw.
    if (callback) triggers.push_back({type, std::move(callback)});
}

void EventTrigger::Fire(EventTriggerType type) {
    std::vector<std::function<void()>> run;
    for (const auto& e : triggers)
        if (e.eventID == type) run.push_back(e.callback);
    for (const auto& fn : run) {
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("EventTrigger on " + gameObject()->Path() + " failed: " + ex.what());
        }
    }
}

} // namespace eng
