#pragma once
// The state dump of the headless runner: frame, time, the active object tree
// and whatever the game and engine modules add.
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace eng {

class StateDump {
public:
    /// Adds fields of one object's entry (text of a label, a button's interactable flag...).
    using Describer = std::function<void(const GameObject&, nlohmann::json&)>;
    static void AddDescriber(Describer d);

    /// "objects": { "/Path": { tag, pos, active, ... } } for every object active in the hierarchy.
    static nlohmann::json Objects(const World& world);
    static nlohmann::json Frame(const World& world);
    /// The dump with every string and key made valid UTF-8 (an invalid byte
    /// becomes the text "\xHH"), so that writing it can never fail: stored
    /// entries and on-screen texts may hold downloaded bytes.
    static void MakePrintable(nlohmann::json& dump);
};

} // namespace eng
