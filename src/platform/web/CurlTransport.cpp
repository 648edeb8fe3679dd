/*
 * Carries web calls over libcurl without blocking the caller. Start sets up an easy handle for
 * each call and adds it to one shared multi handle; Poll advances them all and turns the ended
 * ones into results; CancelAll and the destructor drop what is left. Curl keeps raw pointers into
 * each Transfer, so a Transfer must stay alive and in place until Remove has released its handle.
 */
#include "platform/web/CurlTransport.h"

#include "platform/web/CurlLibrary.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace eng {

struct CurlTransport::Transfer {
    // Null once Remove has run; Poll uses this to find the entries to erase.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebCall call;
    std::shared_ptr<WebRequestState> state;
    std::string reply;
    size_t maxReply = 0;
    bool overCap = false;
    char errors[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    size_t n = size * count;
    // A piece that would pass the cap is refused whole. With a cap of 10 and 8 bytes stored, 2
    // more fit exactly, while 3 make 11 and end the transfer with only the 8 kept.
    if (t->reply.size() + n > t->maxReply) {
        t->overCap = true;
        return 0; // makes curl end the transfer with a write error
    }
    t->reply.append(data, n);
    return n;
}

// Extra headers carry keys and authorisation, a form may carry a password,
// and an address may name a user.
bool CarriesSecrets(const WebCall& call) {
    if (!call.headers.empty() || call.method == WebMethod::Post) return true;
    std::string_view url = call.url;
    if (size_t sep = url.find("://"); sep != std::string_view::npos) url.remove_prefix(sep + 3);
    return url.substr(0, url.find_first_of("/?#")).find('@') != std::string_view::npos;
}

// A header with an empty value needs curl's "Name;" form, or curl drops it.
std::string HeaderLine(const WebPair& h) {
    if (h.second.empty()) return h.first + ";";
    return h.first + ": " + h.second;
}

} // namespace

CurlTransport::CurlTransport() : m_curl(CurlLibrary::Get()) {
    if (!m_curl) return;
    static std::once_flag s_init;
    // Global setup belongs to the process, not to one transport, so later transports skip it.
    std::call_once(s_init, [this] { m_curl->global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = m_curl->multi_init();
}

CurlTransport::~CurlTransport() {
    // The easy handles leave the multi handle before it is cleaned up, the order libcurl asks for.
    // Without the library the list is empty, so m_curl is not touched.
    for (auto& t : m_transfers) Remove(*t);
    m_transfers.clear();
    if (m_multi) m_curl->multi_cleanup(static_cast<CURLM*>(m_multi));
}

// Can be called twice on one transfer, since each pointer is nulled after release. The header list
// goes last because the easy handle refers to it without a copy.
void CurlTransport::Remove(Transfer& t) {
    if (t.easy) {
        m_curl->multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
        m_curl->easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        m_curl->slist_free_all(t.headers);
        t.headers = nullptr;
    }
}

void CurlTransport::Start(const WebCall& call, std::shared_ptr<WebRequestState> state, const WebLimits& limits,
                          std::vector<Finished>& failed) {
    if (!m_multi) {
        failed.push_back({state, call, WebResult{.error = "offline: libcurl could not be loaded"}});
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->call = call;
    // From here on state is empty, so the later failure paths must use t->state.
    t->state = std::move(state);
    t->maxReply = limits.maxReplyBytes;
    t->easy = m_curl->easy_init();
    if (!t->easy) {
        failed.push_back({t->state, call, WebResult{.error = "cannot create a web transfer"}});
        return;
    }
    CURL* e = t->easy;
    m_curl->easy_setopt(e, CURLOPT_URL, t->call.url.c_str());
    // Lets Poll get from a finished easy handle back to its Transfer.
    m_curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    m_curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    // Keeps curl from using signals for its timeouts, which does not mix well with threads.
    m_curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    m_curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl hands our own headers to any host a redirect names, and a 302
    // turns a POST into a GET: a request with a key or credentials follows
    // none. Others follow a few hops, never from https down to http.
    if (CarriesSecrets(t->call)) {
        m_curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        bool secure = t->call.url.size() >= 8 && (t->call.url.compare(0, 8, "https://") == 0 ||
                                                   t->call.url.compare(0, 8, "HTTPS://") == 0);
        m_curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        m_curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        m_curl->easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    }
    // Peer checking verifies the certificate chain; the value 2 for the host also requires the
    // certificate to match the host name.
    m_curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    m_curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    m_curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutMs));
    // Ends a transfer early when the server announces too large a size; OnWrite enforces the same
    // cap on replies that come without one.
    m_curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
    // The loopback never goes through a proxy, whatever the environment says.
    m_curl->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    m_curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    m_curl->easy_setopt(e, CURLOPT_USERAGENT, "Tamblo/" TAMBLO_VERSION);
    m_curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    m_curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (t->call.method == WebMethod::Post) {
        m_curl->easy_setopt(e, CURLOPT_POST, 1L);
        // Curl does not copy this buffer, so it must be the body held by the Transfer, not the
        // caller's.
        m_curl->easy_setopt(e, CURLOPT_POSTFIELDS, t->call.body.c_str());
        // An explicit length lets the body contain zero bytes, where curl would otherwise stop
        // counting.
        m_curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->call.body.size()));
        t->headers = m_curl->slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip for larger forms.
        t->headers = m_curl->slist_append(t->headers, "Expect:");
    } else {
        m_curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // The temporary string is enough here, because slist_append copies it.
    for (const auto& h : t->call.headers) t->headers = m_curl->slist_append(t->headers, HeaderLine(h).c_str());
    if (t->headers) m_curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    CURLMcode mc = m_curl->multi_add_handle(static_cast<CURLM*>(m_multi), e);
    // The transfer is not in m_transfers yet, so its handles have to be released here.
    if (mc != CURLM_OK) {
        failed.push_back({t->state, call, WebResult{.error = m_curl->multi_strerror(mc)}});
        Remove(*t);
        return;
    }
    m_transfers.push_back(std::move(t));
}

void CurlTransport::CancelAll() {
    // Emptied before any Complete call, so code run by a completion finds no half-cancelled
    // transfers in the list.
    auto transfers = std::move(m_transfers);
    m_transfers.clear();
    for (auto& t : transfers) {
        Remove(*t);
        t->state->Complete(WebResult{.error = "cancelled"});
    }
}

std::vector<CurlTransport::Finished> CurlTransport::Poll() {
    std::vector<Finished> out;
    auto* multi = static_cast<CURLM*>(m_multi);
    // Transfers whose request was cancelled stop now.
    for (auto& t : m_transfers)
        if (t->state->done) Remove(*t);

    // A transfer is stored only after being added to a multi handle, so this test also keeps the
    // null library and null handle out of the calls below.
    if (!m_transfers.empty()) {
        int running = 0;
        // Does the work that is possible right now and returns without waiting, so progress
        // depends on repeated polls.
        m_curl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = m_curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            m_curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            WebResult r;
            long status = 0;
            // Stays 0 when no response arrived, for example after a failed connection.
            m_curl->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            // Copied out because msg is no longer valid after Remove.
            CURLcode code = msg->data.result;
            // Tested first, since a refusal by OnWrite reaches us as a plain write error that
            // would hide the real reason.
            if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "reply larger than " + std::to_string(t->maxReply) + " bytes";
            } else if (code != CURLE_OK) {
                // The buffer holds the detailed message; the general text for the code stands in
                // when curl left it empty.
                r.error = t->errors[0] ? std::string(t->errors) : std::string(m_curl->easy_strerror(code));
                if (code == CURLE_UNSUPPORTED_PROTOCOL)
                    r.error += " (only http and https are allowed, and no redirect from https to http)";
            } else if (r.status >= 300 && r.status <= 399) {
                // A redirect we did not follow is no answer: its body is never the reply.
                r.error = "HTTP " + std::to_string(r.status) + " redirect not followed";
                t->reply.clear();
            }
            // Also done on failure, so a result with an error may carry the part of the body that
            // arrived.
            r.body = std::move(t->reply);
            // The state is handed back without being completed here, unlike in CancelAll. Moving
            // the call out is fine, as curl has finished reading its body.
            out.push_back({t->state, std::move(t->call), std::move(r)});
            Remove(*t);
        }
    }
    // Erasing waits until both loops are over; until then removed transfers stay listed with a
    // null handle.
    std::erase_if(m_transfers, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
    return out;
}

} // namespace eng
