/*
 * Answers telemetry uploads and country queries, refusing those with wrong credentials or a
 * malformed upload. Both check step by step and return at the first failure, so the status and
 * text tell which check failed. Accepted keys and accounts come from the DevStore and are read
 * under its mutex, so a test can change them while the server runs. The upload is only checked
 * here, not stored.
 */
#include "devserver/ServiceRoutes.h"

#include "devserver/DevRoutes.h"

#include <nlohmann/json.hpp>

namespace devserver {
namespace {

using nlohmann::json;

DevReply Text(std::string body, int status) { return DevReply{.status = status, .body = std::move(body)}; }

DevReply Json(const json& j, int status = 200) {
    return DevReply{.status = status, .body = j.dump(), .contentType = "application/json"};
}

DevReply AuthError(const char* code, const char* error) { return Json({{"code", code}, {"error", error}}, 401); }

// Gives -1 for characters outside the alphabet. That includes '=', so the caller has to deal with
// padding first.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

bool DecodeBase64(std::string_view text, std::string& out) {
    out.clear();
    // Empty text passes and decodes to nothing.
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only in the third or fourth place of the last group. After one '='
            // any other character fails, so "TQ=x" is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
            } else if (pad > 0 || (v[k] = Base64Value(c)) < 0) {
                return false;
            }
        }
        // Four 6-bit values make 24 bits, and each '=' drops one byte from the end. "TWE=" gives
        // 19, 22, 4 and 0, which is 0x4D6100, so "Ma" comes out.
        unsigned n = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        out += static_cast<char>((n >> 16) & 0xff);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (pad < 1) out += static_cast<char>(n & 0xff);
    }
    return true;
}

DevReply TelemetryUpload(const DevRequest& req, DevStore& store) {
    std::string key = req.Header("X-Vardune-API-Key");
    if (key.empty()) return Text("Error: missing X-Vardune-API-Key header", 401);
    {
        std::lock_guard lock(store.mutex);
        if (key != store.analyticsApiKey) return Text("Error: invalid API key", 403);
    }
    for (const char* field : {"key", "sku", "jsonData", "bucketNumber"})
        if (!req.HasField(field)) return Text(std::string("Error: missing form field ") + field, 400);
    // With exceptions off, bad JSON gives a discarded value. That is not an object either, so the
    // next check catches both cases.
    json doc = json::parse(req.Field("jsonData"), nullptr, false);
    if (!doc.is_object()) return Text("Error: jsonData is not a JSON object", 400);
    // With sku "tamblo" and userGuid "u1" the key must be "tamblo_u1"; a missing userGuid counts
    // as empty. One that is not a string makes value() throw, which the server answers with a 500.
    if (req.Field("key") != req.Field("sku") + "_" + doc.value("userGuid", std::string()))
        return Text("Error: key does not match sku and userGuid", 400);
    return Text("success", 200);
}

DevReply CountryOfCaller(const DevRequest& req, DevStore& store) {
    std::string auth = req.Header("Authorization");
    if (auth.empty()) return AuthError("AUTHORIZATION_INVALID", "You have not supplied a basic authorization header.");
    std::string decoded;
    // The scheme is compared with exact case before its six characters are cut off. DecodeBase64
    // must run before the colon search, because it fills decoded.
    if (!auth.starts_with("Basic ") || !DecodeBase64(auth.substr(6), decoded) || decoded.find(':') == std::string::npos)
        return AuthError("AUTHORIZATION_INVALID", "The basic authorization header is malformed.");
    // Splits at the first colon, so the licence may hold more: "id:a:b" gives user "id" and
    // licence "a:b".
    std::string user = decoded.substr(0, decoded.find(':'));
    std::string licence = decoded.substr(decoded.find(':') + 1);
    std::lock_guard lock(store.mutex);
    if (user != store.geoipUserId) return AuthError("USER_ID_UNKNOWN", "The user ID you supplied is unknown.");
    if (licence != store.geoipLicenseKey) return AuthError("LICENSE_KEY_INVALID", "The license key is invalid.");
    // The same country goes to every accepted caller; the request's origin plays no part.
    return Json({{"country",
                  {{"iso_code", "DE"},
                   {"geoname_id", 2921044},
                   {"names",
                    {{"ja", "ドイツ連邦共和国"},
                     {"es", "Alemania"},
                     {"zh-CN", "德国"},
                     {"en", "Germany"},
                     {"de", "Deutschland"},
                     {"fr", "Allemagne"},
                     {"pt-BR", "Alemanha"},
                     {"ru", "Германия"}}}}}});
}

} // namespace devserver
