#pragma once
// Raw pointer events on a UI object: entries run on press (PointerDown), on
// release of a press that began here, wherever it ends (PointerUp), and on
// a click (PointerClick). The shoot button uses a pointer-down entry so the
// shot leaves on touch, not on release.
#include "platform/scene/Component.h"

#include <functional>
#include <vector>

namespace eng {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick };

class EventTrigger final : public Component {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        std::function<void()> callback;
    };

    /// Entries in the order they run.
    std::vector<Entry> triggers;

    void Add(EventTriggerType type, std::function<void()> callback);
    void AddPointerDown(std::function<void()> callback) { Add(EventTriggerType::PointerDown, std::move(callback)); }
    void Clear() { triggers.clear(); }

    /// Runs the entries of that type (a snapshot: entries added meanwhile wait
    /// for the next event); a throwing entry is logged, the rest still run.
    void Fire(EventTriggerType type);
};

} // namespace eng
