/*
 * Finds an object by name, gathers the components on it that implement NativeReceiver and calls
 * them in turn before returning. The overload without a world uses the current one. A true result
 * means that receivers were found, not that one of them knew the method.
 */
#include "platform/native/NativeBridge.h"

#include "platform/Log.h"
#include "platform/native/NativeReceiver.h"
#include "platform/scene/World.h"

#include <vector>

namespace eng {

bool NativeBridge::SendMessage(std::string_view objectName, std::string_view method, const std::string& text) {
    World* world = World::Current();
    if (!world) {
        Log::Warning("[NativeBridge] no world for the message " + std::string(method));
        return false;
    }
    return SendMessage(*world, objectName, method, text);
}

bool NativeBridge::SendMessage(World& world, std::string_view objectName, std::string_view method,
                               const std::string& text) {
    GameObject* target = world.Find(objectName);
    if (!target) {
        Log::Warning("[NativeBridge] no object " + std::string(objectName) + " for the message " + std::string(method));
        return false;
    }
    // Collected first: a receiver may add or remove components.
    std::vector<Handle<Component>> receivers;
    // Handles are stored rather than pointers, because an earlier receiver may destroy a later
    // one.
    for (const auto& c : target->Components())
        if (dynamic_cast<NativeReceiver*>(c.get())) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        Log::Warning("[NativeBridge] " + std::string(objectName) + " takes no native messages");
        return false;
    }
    for (Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // This receiver went away during an earlier call, so it is skipped and the rest still get
        // the message.
        if (!c) continue;
        World::Guard("native message", c,
                     [&] { dynamic_cast<NativeReceiver*>(c)->OnNativeMessage(method, text); });
    }
    return true;
}

} // namespace eng
