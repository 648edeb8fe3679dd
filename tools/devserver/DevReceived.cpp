#include "devserver/DevReceived.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace devserver {
namespace {

using nlohmann::json;

constexpr const char* kMask = "***";

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

json PairsJson(const Pairs& pairs) {
    json out = json::array();
    for (const auto& [k, v] : pairs) out.push_back({{"name", k}, {"value", IsSecretName(k) ? kMask : v}});
    return out;
}

// A form body is shown field by field so that a password in it is masked;
// any other body is shown as sent (JSON and XML documents carry no keys).
std::string ShownBody(const DevRequest& req) {
    if (req.form.empty()) return req.body;
    std::string out;
    for (const auto& [k, v] : req.form) {
        if (!out.empty()) out += '&';
        out += k + "=" + (IsSecretName(k) ? std::string(kMask) : v);
    }
    return out;
}

} // namespace

bool IsSecretName(std::string_view name) {
    std::string n = Lower(name);
    for (const char* word : {"key", "authorization", "password", "token", "secret", "credential", "cookie"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string ReceivedJson(const std::vector<DevRequest>& requests) {
    json list = json::array();
    for (const auto& r : requests) {
        list.push_back({{"method", r.method},
                        {"path", r.path},
                        {"query", PairsJson(r.query)},
                        {"headers", PairsJson(r.headers)},
                        {"body", ShownBody(r)}});
    }
    // Bodies are what clients sent: keep bytes that are not UTF-8 visible
    // instead of failing the whole list.
    return list.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace devserver
