#pragma once
// Web requests for the game's service plugins: URL-encoded form POSTs with
// extra headers and GETs, run without threads of our own and completed only
// inside Poll, which the app calls once per frame on the main thread.
//
// Policy, before any transport sees a request:
// - an address without a scheme (an empty server base from the settings plus
//   a path) fails at once with the error "offline": the game plays offline;
// - any scheme but http and https fails at once with a clear error;
// - a request with extra headers, a POST or an address with a user name
//   follows no redirect (a 3xx fails); others follow at most 3 hops, to the
//   same scheme or from http up to https;
// - limits come from the settings "web.connectTimeoutMs", "web.timeoutMs" and
//   "web.maxReplyBytes", read at each request.
// Logs name the method, host and path, and the status; never header values or
// queries, which carry keys.
#include "platform/web/WebCall.h"
#include "platform/web/WebRequest.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Stands in for the network in tests: answers each call; the answer is
/// delivered at the next Poll. A status of 400 and more becomes an error.
using WebTransport = std::function<WebResult(const WebCall&)>;

struct WebLimits {
    /// Connection set-up limit, milliseconds.
    int connectTimeoutMs = 5000;
    /// Whole-request limit, milliseconds.
    int timeoutMs = 15000;
    /// Largest reply body accepted, bytes.
    size_t maxReplyBytes = 4u << 20;

    /// The limits in Settings::Current(), defaults where unset or not positive.
    static WebLimits FromSettings();
};

class Web {
public:
    /// POSTs `fields` as a URL-encoded form, in order, with extra headers.
    static WebRequest PostForm(std::string url, const WebPairs& fields, const WebPairs& headers = {});
    /// GETs `url` with extra headers (add BasicAuth(...) for basic authorisation).
    /// `logName`, when given, is what log lines show instead of the address.
    static WebRequest Get(std::string url, const WebPairs& headers = {}, std::string logName = {});

    /// Advances transfers and completes the finished ones (their callbacks run
    /// here). Main thread, once per frame; cheap when nothing is in flight.
    static void Poll();
    /// Requests started and not yet completed.
    static size_t Pending();
    /// Drops every request in flight (each completes as "cancelled") and frees
    /// the network state. For shutdown and tests.
    static void Shutdown();

    /// Replaces the network with `transport` (empty restores the network);
    /// returns the previous one.
    static WebTransport SetTransport(WebTransport transport);

    /// The base address in the setting `baseSetting` (e.g. "server.sdkBase")
    /// followed by `path`; with no base set this is an offline address.
    static std::string ServerUrl(std::string_view baseSetting, std::string_view path);

    /// Percent-encoding as URI data: letters, digits and - _ . ~ ! * ' ( ) stay,
    /// every other byte becomes "%" and two upper-case hex digits.
    static std::string UrlEncode(std::string_view text);
    /// Standard Base64 with padding.
    static std::string Base64(std::string_view bytes);
    /// The header {"Authorization", "Basic " + Base64(user ":" password)}.
    static WebPair BasicAuth(std::string_view user, std::string_view password);
    /// "name=value&..." with both sides UrlEncoded.
    static std::string EncodeForm(const WebPairs& fields);
    /// "host/path" of an address, without scheme, credentials or query: safe to log.
    static std::string LogName(std::string_view url);
    /// Whether a request to `url` may carry a key or credentials: https, or
    /// plain http only to the loopback (127.0.0.0/8, localhost, [::1]).
    static bool MayCarrySecrets(std::string_view url);

private:
    static WebRequest Start(WebCall call);
};

} // namespace eng
