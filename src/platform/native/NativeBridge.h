#pragma once
// How the native side answers: a message by object name, method name and one
// text, delivered at once to every NativeReceiver on that object.
#include <string>
#include <string_view>

namespace eng {

class World;

class NativeBridge {
public:
    /// Delivers to the first active object of that name in the current world;
    /// false (logged) when there is no such object or it takes no messages.
    static bool SendMessage(std::string_view objectName, std::string_view method, const std::string& text);
    /// The same in a given world.
    static bool SendMessage(World& world, std::string_view objectName, std::string_view method,
                            const std::string& text);
};

} // namespace eng
