#include "Technologies/TzCloudData/Util.h"

#include <nlohmann/json.hpp>

namespace NTzCloudData {
namespace {
// Broken UTF-8 from a caller becomes U+FFFD rather than an exception.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
} // namespace

std::string Util::ToJson(const CloudEntries& data) {
    // Written by hand: "key" before "value" in every object, as the server documents it.
    std::string out = "[";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) out += ',';
        out += "{\"key\":" + Dump(data[i].first) + ",\"value\":" + Dump(data[i].second) + "}";
    }
    return out + "]";
}

std::string Util::ToJson(const std::vector<std::string>& keys) { return Dump(nlohmann::json(keys)); }

std::string Util::ToCapitalError(const std::string& str, const std::string& value) {
    (void)str;
    if (!value.empty() && value.find("Data could not be found.") != std::string::npos) return "DataNotFound";
    return "HttpFail";
}

size_t Util::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

bool Util::IsValueTooLarge(std::string_view value) {
    // Cheap first: a text of at most that many bytes has at most that many units.
    return value.size() > kMaxValueUnits && Utf16Length(value) > kMaxValueUnits;
}

} // namespace NTzCloudData
