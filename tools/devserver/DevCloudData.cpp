/*
 * Keeps text values under keys for the SDK server's cloud routes and hands them back. Each handler
 * first turns away a request without its key header, and takes the store's mutex before it touches
 * store.cloud, the map that all four share. The single routes take one key from the form, the
 * multiple ones a JSON array that ReadList parses and bounds. Fail builds the plain-text replies,
 * the 200 ones included.
 */
#include "devserver/DevCloudData.h"

#include "devserver/DevRoutes.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace devserver {
namespace {

using nlohmann::json;

constexpr size_t kMaxUnits = 1000000;
constexpr size_t kMaxEntries = 100;

DevReply Fail(int status, std::string body) { return DevReply{.status = status, .body = std::move(body)}; }

// Counts from the UTF-8 lead bytes alone. A lead byte of 0xF0 or more starts a character beyond
// U+FFFF, which UTF-16 writes as a surrogate pair: the bytes C3 A9 count as 1, the bytes F0 9F 98
// 80 as 2.
size_t Utf16Units(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// Every cloud route needs the SDK key header; the others' checks are the same.
bool Refused(const DevRequest& req, DevReply& out) {
    if (!req.Header("api_key").empty()) return false;
    out = Fail(401, "Error: missing api_key header");
    return true;
}

// The json_str array of a multiple request, or the reply that refuses it.
bool ReadList(const DevRequest& req, json& items, DevReply& out) {
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // array either, so a missing json_str and broken JSON end in the same 400.
    items = json::parse(req.Field("json_str"), nullptr, false);
    if (!items.is_array()) {
        out = Fail(400, "Error: json_str is not a JSON array");
        return false;
    }
    if (items.size() > kMaxEntries) {
        out = Fail(400, "Error: too much data, at most 100 entries");
        return false;
    }
    return true;
}

// A string is kept without its quotes and other JSON as its text, so the number 5 is stored as
// "5".
std::string ValueText(const json& item) {
    auto v = item.find("value");
    if (v == item.end() || v->is_null()) return "";
    return v->is_string() ? v->get<std::string>() : v->dump();
}

} // namespace

DevReply CloudPutOne(const DevRequest& req, DevStore& store) {
    DevReply r;
    if (Refused(req, r)) return r;
    std::string key = req.Field("key");
    if (key.empty()) return Fail(400, "Error: key is required");
    std::string value = req.Field("value");
    if (Utf16Units(value) > kMaxUnits) return Fail(400, "Error: data too large");
    std::lock_guard lock(store.mutex);
    // An empty value is stored too, so a later get answers 200 with an empty body, not 404.
    store.cloud[key] = value;
    return Fail(200, "success");
}

DevReply CloudGetOne(const DevRequest& req, DevStore& store) {
    DevReply r;
    if (Refused(req, r)) return r;
    std::lock_guard lock(store.mutex);
    auto it = store.cloud.find(req.Field("key"));
    if (it == store.cloud.end()) return Fail(404, "Data could not be found.");
    return Fail(200, it->second);
}

DevReply CloudPutMany(const DevRequest& req, DevStore& store) {
    DevReply r;
    json items;
    if (Refused(req, r) || !ReadList(req, items, r)) return r;
    for (const auto& item : items) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || item["key"].get<std::string>().empty())
            return Fail(400, "Error: every entry needs a key");
        if (Utf16Units(ValueText(item)) > kMaxUnits) return Fail(400, "Error: data too large");
    }
    // All or nothing: checked first, then stored.
    std::lock_guard lock(store.mutex);
    for (const auto& item : items) store.cloud[item["key"].get<std::string>()] = ValueText(item);
    return Fail(200, "success");
}

DevReply CloudGetMany(const DevRequest& req, DevStore& store) {
    DevReply r;
    json keys;
    if (Refused(req, r) || !ReadList(req, keys, r)) return r;
    json set = json::array();
    std::lock_guard lock(store.mutex);
    // Keys without data are left out, so the result can be shorter than the list; a key sent twice
    // comes back twice.
    for (const auto& k : keys) {
        if (!k.is_string()) continue;
        auto it = store.cloud.find(k.get<std::string>());
        if (it != store.cloud.end()) set.push_back({{"key", it->first}, {"value", it->second}});
    }
    return DevReply{.body = json{{"result_set", set}}.dump(), .contentType = "application/json"};
}

} // namespace devserver
