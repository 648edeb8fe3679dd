#pragma once
// Text resources packaged with the app: assets/resources/NAME.json under the
// assets root. Names are fixed by the code; anything but letters, digits and
// '_' is refused.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    /// The resource's whole text; none (with `error` filled) when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr);
};

} // namespace eng
