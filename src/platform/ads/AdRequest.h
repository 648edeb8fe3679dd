#pragma once
// One ad request: string extras sent along to the ad network (the content
// rating, for one). Extras keep the order they were added in; adding a key
// again replaces its value.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class AdRequest {
public:
    AdRequest& AddExtra(std::string key, std::string value);
    /// The extra's value; empty when the request has none of that key.
    std::string Extra(std::string_view key) const;
    bool HasExtra(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Extras() const { return m_extras; }

private:
    std::vector<std::pair<std::string, std::string>> m_extras;
};

} // namespace eng
