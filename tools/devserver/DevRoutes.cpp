/*
 * Holds the table of default routes and the handlers for the SDK server's configuration, feedback,
 * promotion and password requests. Each table row joins a method and a path to a function that
 * takes the request and the shared store and returns the whole reply. The SDK handlers here check
 * the key header before anything else, and those that use the store's data lock its mutex for it.
 * NotFound gives the reply for a request without a route.
 */
#include "devserver/DevRoutes.h"

#include "devserver/DevCloudData.h"
#include "devserver/DevSheets.h"
#include "devserver/RemoteConfigXml.h"
#include "devserver/ServiceRoutes.h"

#include <nlohmann/json.hpp>

namespace devserver {
namespace {

using nlohmann::json;

DevReply Text(std::string body, int status = 200) { return DevReply{.status = status, .body = std::move(body)}; }

DevReply Json(const json& j, int status = 200) {
    return DevReply{.status = status, .body = j.dump(), .contentType = "application/json"};
}

// The SDK server answers only requests that carry its key header.
bool MissingKey(const DevRequest& req, const char* header, DevReply& out) {
    // A header that is present but empty counts as missing.
    if (!req.Header(header).empty()) return false;
    out = Text(std::string("Error: missing ") + header + " header", 401);
    return true;
}

DevReply Config(const DevRequest& req, DevStore& store) {
    DevReply r;
    if (MissingKey(req, "api_key", r)) return r;
    std::string key = req.Field("key");
    std::string env = req.Field("environment");
    // An unknown environment or key is reported in the text of a 200 reply, so a client cannot
    // tell it from a configuration by the status.
    if (env != "live" && env != "staging") return Text("Error: unknown environment [" + env + "]");
    // What follows the prefix is the sku: "cc_abc" asks for "abc". A bare "cc_" has none and falls
    // through to the error at the end.
    if (key.starts_with("cc_") && key.size() > 3) {
        std::lock_guard lock(store.mutex);
        RemoteConfigDef def{.sku = key.substr(3), .source = env, .appVersion = store.appVersion,
                            .isNewIOSApp = store.isNewIOSApp, .rateUsMode = store.rateUsMode,
                            .crossCellRate = store.crossCellRate, .interstitialShowLogic = store.interstitialShowLogic};
        return DevReply{.body = RemoteConfigXml(def), .contentType = "application/xml"};
    }
    // The lock above ended with its block, which matters because CrossSellConfig locks the same
    // mutex itself.
    if (key == "cross_sell") return CrossSellConfig(req, store);
    return Text("Error: no configuration for key [" + key + "]");
}

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in the lead position, or a byte that starts no sequence, gives 0 and
        // is refused, as is a sequence cut off by the end of the text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The app percent-encodes the comment itself and the form encodes it again:
// the form's field decoded once more is the text the player typed.
DevReply Feedback(const DevRequest& req, DevStore& store) {
    DevReply r;
    if (MissingKey(req, "api_key", r)) return r;
    // Checks the exact shape of the form, so an extra field or a swapped order is refused even
    // when both values are there.
    if (req.form.size() != 2 || req.form[0].first != "sku" || req.form[1].first != "comment")
        return Text("Error: the form must hold sku and comment, in that order", 400);
    if (req.Field("sku").empty()) return Text("Error: empty sku", 400);
    // A typed "a b" is sent as "a%2520b"; reading the form leaves "a%20b", and this call gives "a
    // b" back.
    std::string comment = PercentDecode(req.Field("comment"));
    if (comment.empty() || !ValidUtf8(comment)) return Text("Error: the comment is not percent-encoded UTF-8", 400);
    std::lock_guard lock(store.mutex);
    store.feedback.push_back(std::move(comment));
    return Text("success");
}

// Nothing is recorded, so the accepted code works on every request. Any other code gets a 200 with
// all flags false, which names no particular reason.
DevReply Redeem(const DevRequest& req, DevStore&) {
    DevReply r;
    if (MissingKey(req, "api_key", r)) return r;
    std::string code = req.Field("promotion_code");
    if (code == "TAMBLO100")
        return Json({{"isSuceess", true}, {"reward_quantity", 100}, {"reward_currency", "coin"}});
    return Json({{"isSuceess", false}, {"isDifferentSku", false}, {"isDisableCode", false}, {"isExceed", false},
                 {"isExpired", false}});
}

DevReply Backdoor(const DevRequest& req, DevStore& store) {
    DevReply r;
    if (MissingKey(req, "api_key", r)) return r;
    // The panel grants access only on a 200 whose whole text is "success";
    // a wrong password is a normal answer, so that the app can mark it.
    std::string password = req.Field("password");
    std::lock_guard lock(store.mutex);
    // The test for empty text keeps a request without a password from matching when the store's
    // own password is empty.
    if (!password.empty() && password == store.backdoorPassword) return Text("success");
    return Text("password failed");
}

DevReply Received(const DevRequest&, DevStore&) { return Text("success"); }

} // namespace

// The table is built on the first call and shared by later ones. The poster paths are written out
// in full, so their file names have to agree with those in Posters.
const std::vector<DevRoute>& DefaultRoutes() {
    static const std::vector<DevRoute> s_routes = {
        // SDK server
        {"POST", "/config", Config},
        {"POST", "/rate-us/feedback", Feedback},
        {"POST", "/promotion/redeem", Redeem},
        {"POST", "/clound-data/put-user-data", CloudPutOne},
        {"POST", "/clound-data/get-user-data", CloudGetOne},
        {"POST", "/clound-data/put-multiple-user-data", CloudPutMany},
        {"POST", "/clound-data/get-multiple-user-data", CloudGetMany},
        {"POST", "/backdoor/authenticate", Backdoor},
        {"GET", "/crosssell/drevik_portrait.png", CrossSellPicture},
        {"GET", "/crosssell/orbelle_portrait.png", CrossSellPicture},
        // analytics server
        {"POST", "/v2/api/buffer/put", TelemetryUpload},
        {"POST", "/1/api/buffer/put", TelemetryUpload},
        // geo-IP service
        {"GET", "/geoip/v2.1/country/me", CountryOfCaller},
        // spreadsheet web API
        {"GET", "/v4/spreadsheets/*", SheetValues},
        // the outside packages' stand-ins
        {"POST", "/packages/*", Received},
    };
    return s_routes;
}

// Repeats the method and path in the body, so a mistyped address shows up in the client's output.
DevReply NotFound(const DevRequest& req) {
    return DevReply{.status = 404, .body = "Error: no route for " + req.method + " " + req.path};
}

} // namespace devserver
