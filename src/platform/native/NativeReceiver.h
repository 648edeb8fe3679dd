#pragma once
// A component that takes messages from the native side (the Android plugin or
// its desktop stand-in): a method name and one text, on the main thread.
#include <string>
#include <string_view>

namespace eng {

class NativeReceiver {
public:
    virtual ~NativeReceiver() = default;
    /// One message; unknown method names are the receiver's to log.
    virtual void OnNativeMessage(std::string_view method, const std::string& text) = 0;
};

} // namespace eng
