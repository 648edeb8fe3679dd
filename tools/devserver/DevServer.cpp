/*
 * Takes in HTTP requests, picks an answer for each and writes it out, with optional delays,
 * broken-off bodies or byte-by-byte sending. A request passes from an httplib handler into Serve,
 * which records it, asks Answer for a reply and turns that into the response. Answer tries the
 * replies scripted for the path, then the default routes, then a 404. The mutex in Impl covers the
 * recorded requests and the scripts, while the one in DevStore covers the data that route answers
 * share. Start and Stop own the listening thread, and the stopping flag cuts waiting replies
 * short.
 */
#include "devserver/DevServer.h"

#include "devserver/DevReceived.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace devserver {

struct DevServer::Impl {
    httplib::Server http;
    std::thread thread;
    std::string host;
    int port = 0;
    // Atomic because Stop sets it while replies on httplib's threads poll it.
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    std::vector<DevRequest> requests;
    // Keyed by path alone, so a script for a path answers a GET and a POST alike.
    std::map<std::string, std::deque<DevReply>> scripts;
    DevStore store;

    void Serve(const httplib::Request& in, httplib::Response& out);
    DevReply Answer(const DevRequest& req);
    void Pause(int ms) const;
};

namespace {

DevRequest Record(const httplib::Request& in) {
    DevRequest r;
    r.method = in.method;
    r.path = in.path;
    r.body = in.body;
    for (const auto& [k, v] : in.headers) r.headers.emplace_back(k, v);
    // The raw query is only in target. For "/a?key=x" the part handed on is "key=x".
    if (size_t q = in.target.find('?'); q != std::string::npos) r.query = DecodeForm(in.target.substr(q + 1));
    // Compares only the start, so a charset parameter after the media type does no harm.
    if (in.method == "POST" && in.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        r.form = DecodeForm(in.body);
    return r;
}

} // namespace

namespace {
bool RouteMatches(const std::string& route, const std::string& path) {
    if (route.ends_with('*')) return path.starts_with(std::string_view(route).substr(0, route.size() - 1));
    return route == path;
}
} // namespace

// Sleeps in 5 ms steps so that Stop is noticed quickly; one long sleep would hold up its join for
// the whole delay.
void DevServer::Impl::Pause(int ms) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

DevReply DevServer::Impl::Answer(const DevRequest& req) {
    {
        // The lock covers only the script lookup. Routes run after it is released, so a slow one
        // does not block other requests.
        std::lock_guard lock(mutex);
        auto it = scripts.find(req.path);
        if (it != scripts.end() && !it->second.empty()) {
            DevReply r = it->second.front();
            // A sticky reply stays at the front and is found again next time. Once the last
            // single-use reply is gone, the empty queue lets the default route answer again.
            if (!r.sticky) it->second.pop_front();
            return r;
        }
    }
    // The first matching row wins, so a specific path must stand before a '*' row that also covers
    // it.
    for (const auto& route : DefaultRoutes())
        if (route.method == req.method && RouteMatches(route.path, req.path)) return route.answer(req, store);
    return NotFound(req);
}

void DevServer::Impl::Serve(const httplib::Request& in, httplib::Response& out) {
    // The dev server's own window on what it received; not recorded itself.
    if (in.method == "GET" && in.path == "/dev/received") {
        std::lock_guard lock(mutex);
        out.set_content(ReceivedJson(requests), "application/json");
        return;
    }
    DevRequest req = Record(in);
    {
        std::lock_guard lock(mutex);
        // Recorded before answering, so the request is listed even when its route throws or its
        // reply is dropped.
        requests.push_back(req);
    }
    DevReply reply;
    try {
        reply = Answer(req);
    } catch (const std::exception& e) {
        reply = DevReply{.status = 500, .body = std::string("Error: ") + e.what()};
    }
    if (reply.delayMs > 0) Pause(reply.delayMs);
    out.status = reply.status;
    for (const auto& [k, v] : reply.headers) out.set_header(k, v);
    if (reply.drop) {
        // Promise a body, then give up on it: the client sees the connection close.
        size_t length = std::max<size_t>(reply.body.size(), 1);
        // The length is at least 1, because an empty body would leave nothing to break off.
        out.set_content_provider(length, reply.contentType, [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (reply.trickleMs > 0 && !reply.body.empty()) {
        // httplib calls the provider after Serve has returned, when the local reply is gone, so
        // the body needs shared ownership.
        auto body = std::make_shared<std::string>(reply.body);
        int gap = reply.trickleMs;
        out.set_content_provider(body->size(), reply.contentType,
                                 [this, body, gap](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (stopping) return false;
                                     Pause(gap);
                                     // Sends one byte per call, and httplib calls again with a
                                     // higher offset. A body of 3 bytes with a gap of 100 ms takes
                                     // about 300 ms.
                                     return sink.write(body->data() + offset, 1);
                                 });
        return;
    }
    out.set_content(reply.body, reply.contentType.c_str());
}

DevServer::DevServer() : m_impl(std::make_unique<Impl>()) {
    Impl& m = *m_impl;
    auto handler = [&m](const httplib::Request& in, httplib::Response& out) { m.Serve(in, out); };
    m.http.Get(".*", handler);
    // Read through a content reader: httplib refuses a plain form body past
    // 8 KiB (413), and a telemetry upload is one form field of a few hundred.
    m.http.Post(".*", [&m](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& read) {
        // The incoming request is const and its body arrives in pieces, so they are gathered in a
        // copy that Serve can treat like any other request.
        httplib::Request whole = in;
        read([&whole](const char* data, size_t n) {
            whole.body.append(data, n);
            return true;
        });
        m.Serve(whole, out);
    });
    m.http.Put(".*", handler);
    m.http.Delete(".*", handler);
    // httplib's default adds SO_REUSEPORT, which lets a second server share a
    // taken port unnoticed; keep only SO_REUSEADDR.
    m.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start(int port, const std::string& host) {
    Impl& m = *m_impl;
    if (m.thread.joinable()) return false;
    // Binding on the caller's thread lets Start report a failure and know the chosen port before
    // the listening thread exists.
    int bound = port == 0 ? m.http.bind_to_any_port(host) : (m.http.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return false;
    m.host = host;
    m.port = bound;
    // An earlier Stop left this true, which would cut short every delay after a restart.
    m.stopping = false;
    m.thread = std::thread([&m] { m.http.listen_after_bind(); });
    // httplib's stop() does nothing before the accept loop runs, so a Stop
    // right after Start would leave the loop running: wait for it.
    while (!m.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DevServer::Stop() {
    Impl& m = *m_impl;
    if (!m.thread.joinable()) return;
    // Must come before the join: replies still pausing or trickling end early only once they see
    // this flag.
    m.stopping = true;
    m.http.stop();
    m.thread.join();
    m.port = 0;
}

bool DevServer::Running() const { return m_impl->thread.joinable(); }

int DevServer::Port() const { return m_impl->port; }

std::string DevServer::BaseUrl() const { return "http://" + m_impl->host + ":" + std::to_string(m_impl->port); }

std::vector<DevRequest> DevServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

std::vector<DevRequest> DevServer::Requests(std::string_view path) const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<DevRequest> out;
    for (const auto& r : m_impl->requests)
        if (r.path == path) out.push_back(r);
    return out;
}

void DevServer::Script(const std::string& path, DevReply reply) {
    std::lock_guard lock(m_impl->mutex);
    auto& queue = m_impl->scripts[path];
    // A sticky reply answers for good: nothing scripted after it would be reached.
    if (reply.sticky) queue.clear();
    queue.push_back(std::move(reply));
}

// Takes the two mutexes one after the other, not nested. Keys, the backdoor password and the other
// store settings keep their values.
void DevServer::Reset() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->requests.clear();
        m_impl->scripts.clear();
    }
    std::lock_guard lock(m_impl->store.mutex);
    m_impl->store.cloud.clear();
    m_impl->store.sheetCell.clear();
    m_impl->store.feedback.clear();
}

DevStore& DevServer::Store() { return m_impl->store; }

} // namespace devserver
