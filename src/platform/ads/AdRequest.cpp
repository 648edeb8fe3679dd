/*
 * Keeps the extras in a plain vector searched from the front, so each lookup is linear and a
 * replaced value stays in its key's place.
 */
#include "platform/ads/AdRequest.h"

namespace eng {

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
    for (auto& [k, v] : m_extras)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    m_extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

// A stored empty value looks the same as a missing key here; HasExtra tells them apart.
std::string AdRequest::Extra(std::string_view key) const {
    for (const auto& [k, v] : m_extras)
        if (k == key) return v;
    return {};
}

bool AdRequest::HasExtra(std::string_view key) const {
    for (const auto& [k, v] : m_extras)
        if (k == key) return true;
    return false;
}

} // namespace eng
