/*
 * Sends requests through an installed transport or else curl, and delivers their results later, in
 * Poll. Start tests the address first: a refused request is completed on the spot, while an
 * installed transport's replies and curl's set-up failures wait in a shared list. Poll detaches
 * that list, adds what curl has finished and completes the entries not yet done, which runs their
 * callbacks. The queue, both routes and the offline flag live in one static state without locks,
 * so these calls belong on one thread.
 */
#include "platform/web/Web.h"

#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/web/CurlTransport.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct Queued {
    std::shared_ptr<WebRequestState> state;
    WebCall call;
    WebResult result;
};

struct WebState {
    WebTransport transport;
    std::unique_ptr<CurlTransport> curl;
    std::vector<Queued> answered; ///< stand-in replies waiting for the next Poll
    bool offlineLogged = false;
};

WebState& State() {
    static WebState s_state;
    return s_state;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Empty when the address may be sent; else the error it fails with.
std::string Refusal(std::string_view url) {
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) {
        // An empty server base leaves a bare path such as "/login", which means offline play.
        // Start compares with this exact word to choose its log line, so the two must change
        // together.
        if (url.empty() || url.front() == '/') return "offline";
        return "unsupported URL \"" + Web::LogName(url) + "\": only http and https addresses are allowed";
    }
    std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https")
        return "unsupported URL scheme \"" + scheme + "\": only http and https are allowed";
    std::string_view rest = url.substr(sep + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "malformed URL: no host";
    return {};
}

void Finish(Queued& q) {
    WebResult& r = q.result;
    // An error set by the transport wins over the status. A 404 without one becomes "HTTP 404"; a
    // 304 stays free of error here.
    if (r.error.empty() && r.status >= 400) r.error = "HTTP " + std::to_string(r.status);
    std::string shown = q.call.logName.empty() ? Web::LogName(q.call.url) : q.call.logName;
    std::string line = std::string(WebMethodName(q.call.method)) + " " + shown + " -> ";
    line += r.status ? std::to_string(r.status) : std::string("no reply");
    if (!r.error.empty() && r.status < 400) line += " (" + r.error + ")";
    Log::Info("Web", line);
    // Comes last, because the result is moved away and the callback runs inside this call.
    q.state->Complete(std::move(r));
}

} // namespace

WebLimits WebLimits::FromSettings() {
    const Settings& s = Settings::Current();
    WebLimits l;
    // Zero stands for unset, so zero and negative settings keep the default. For maxReplyBytes the
    // test also keeps a negative number from turning into a huge size in the cast.
    if (int v = s.GetInt("web.connectTimeoutMs", 0); v > 0) l.connectTimeoutMs = v;
    if (int v = s.GetInt("web.timeoutMs", 0); v > 0) l.timeoutMs = v;
    if (int v = s.GetInt("web.maxReplyBytes", 0); v > 0) l.maxReplyBytes = static_cast<size_t>(v);
    return l;
}

WebRequest Web::PostForm(std::string url, const WebPairs& fields, const WebPairs& headers) {
    WebCall call{.method = WebMethod::Post, .url = std::move(url), .headers = headers, .fields = fields};
    call.body = EncodeForm(fields);
    return Start(std::move(call));
}

WebRequest Web::Get(std::string url, const WebPairs& headers, std::string logName) {
    return Start(WebCall{.method = WebMethod::Get, .url = std::move(url), .headers = headers, .logName = std::move(logName)});
}

WebRequest Web::Start(WebCall call) {
    WebState& s = State();
    auto state = std::make_shared<WebRequestState>();
    if (std::string refusal = Refusal(call.url); !refusal.empty()) {
        if (refusal == "offline") {
            if (!s.offlineLogged) {
                s.offlineLogged = true;
                Log::Info("[Web] No server address configured: web requests fail as offline.");
            }
        } else {
            Log::Warning("[Web] " + std::string(WebMethodName(call.method)) + " refused: " + refusal);
        }
        // Completed before the caller has a handle, so no callback is set yet. A later OnDone
        // finds the request done and runs at once, without a Poll.
        state->Complete(WebResult{.error = std::move(refusal)});
        return WebRequest(state);
    }
    if (s.transport) {
        // The reply is computed now but only queued, which gives the caller time to set OnDone
        // before Poll delivers it.
        WebResult r = s.transport(call);
        s.answered.push_back({state, std::move(call), std::move(r)});
        return WebRequest(state);
    }
    if (!s.curl) s.curl = std::make_unique<CurlTransport>();
    std::vector<CurlTransport::Finished> failed;
    s.curl->Start(call, state, WebLimits::FromSettings(), failed);
    for (auto& f : failed) {
        // Set-up failures, too, complete in Poll like every network result.
        s.answered.push_back({f.state, std::move(f.call), std::move(f.result)});
    }
    return WebRequest(state);
}

void Web::Poll() {
    WebState& s = State();
    // Callbacks may start new requests: complete from a detached list.
    std::vector<Queued> ready = std::move(s.answered);
    // A moved-from vector may hold anything valid, so it is emptied before callbacks can add to
    // it.
    s.answered.clear();
    if (s.curl) {
        for (auto& f : s.curl->Poll()) ready.push_back({f.state, std::move(f.call), std::move(f.result)});
    }
    // A request cancelled while queued is already done; skipping it here also keeps it out of the
    // log.
    for (auto& q : ready)
        if (!q.state->done) Finish(q);
}

size_t Web::Pending() {
    WebState& s = State();
    size_t n = 0;
    for (const auto& q : s.answered) n += q.state->done ? 0 : 1;
    return n + (s.curl ? s.curl->Count() : 0);
}

void Web::Shutdown() {
    WebState& s = State();
    std::vector<Queued> answered = std::move(s.answered);
    s.answered.clear();
    // A callback run by Complete may call Start, which appends to s.answered; looping over the
    // detached list keeps the iteration valid.
    for (auto& q : answered) q.state->Complete(WebResult{.error = "cancelled"});
    if (s.curl) {
        // Each transfer's state is completed before curl lets go of it.
        auto curl = std::move(s.curl);
        // s.curl is already null, so a request started from a callback gets a new transport
        // instead of joining the one being torn down.
        curl->CancelAll();
    }
}

WebTransport Web::SetTransport(WebTransport transport) {
    return std::exchange(State().transport, std::move(transport));
}

std::string Web::ServerUrl(std::string_view baseSetting, std::string_view path) {
    std::string base = Settings::Current().GetString(baseSetting);
    while (!base.empty() && base.back() == '/' && !path.empty() && path.front() == '/') base.pop_back();
    return base + std::string(path);
}

std::string Web::UrlEncode(std::string_view text) {
    static const char* s_hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // strchr also finds the terminating zero, so without the first test a zero byte would be
        // copied as it is instead of becoming "%00".
        if (std::isalnum(c) || (c != 0 && std::strchr("-_.~!*'()", c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += s_hex[c >> 4];
            out += s_hex[c & 15];
        }
    }
    return out;
}

std::string Web::Base64(std::string_view bytes) {
    static const char* s_digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += s_digits[(v >> 18) & 63];
        out += s_digits[(v >> 12) & 63];
        out += s_digits[(v >> 6) & 63];
        out += s_digits[v & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        // Missing bytes count as zero bits. A lone "M" (0x4D) gives the digits 19 and 16, hence
        // "TQ=="; two left-over bytes give three digits and one "=".
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (rest == 2) v |= uint8_t(bytes[i + 1]) << 8;
        out += s_digits[(v >> 18) & 63];
        out += s_digits[(v >> 12) & 63];
        out += rest == 2 ? s_digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

WebPair Web::BasicAuth(std::string_view user, std::string_view password) {
    std::string pair = std::string(user) + ":" + std::string(password);
    return {"Authorization", "Basic " + Base64(pair)};
}

std::string Web::EncodeForm(const WebPairs& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field writes at least its "=", so an empty string here means the first field, even
        // when names are empty.
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

std::string Web::LogName(std::string_view url) {
    if (size_t sep = url.find("://"); sep != std::string_view::npos) url.remove_prefix(sep + 3);
    url = url.substr(0, url.find_first_of("?#"));
    // Credentials in the authority ("user:pass@host") are never shown.
    size_t slash = url.find('/');
    // Only the part before the first slash is searched, from the right, so a password containing
    // "@" goes as a whole: "u:p@q@host/a" becomes "host/a".
    size_t at = url.substr(0, slash).rfind('@');
    if (at != std::string_view::npos) url.remove_prefix(at + 1);
    return std::string(url);
}

bool Web::MayCarrySecrets(std::string_view url) {
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    std::string scheme = Lower(url.substr(0, sep));
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string_view rest = url.substr(sep + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // A user name in the authority would make "127.0.0.1@host" look local.
    if (rest.find('@') != std::string_view::npos) return false;
    std::string host;
    if (rest.starts_with("[")) {
        // Without a closing bracket npos + 1 wraps to 0, and the empty host fails the comparison.
        host = Lower(rest.substr(0, rest.find(']') + 1));
        return host == "[::1]";
    }
    host = Lower(rest.substr(0, rest.find(':')));
    if (host == "localhost") return true;
    // 127.x.y.z, four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 2, digits = 0; // "127" and the part being read
    for (char c : host.substr(4)) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

} // namespace eng
