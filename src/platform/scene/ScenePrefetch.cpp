/*
 * Parses a layout and the templates it leads to on one worker thread, for another thread to
 * collect. Run works through a queue that grows as documents name new templates, and Take blocks
 * until the wanted document arrives or the queue runs dry. One mutex guards the shared state
 * except the thread handle, so Start and Stop must not overlap.
 */
#include "platform/scene/ScenePrefetch.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable parsed;
    // The front entry stays here while it is being parsed, so an empty queue means nothing more
    // will come.
    std::deque<std::string> queue;                                  ///< still to parse, in order
    std::set<std::string> known;                                    ///< queued, parsed or taken
    std::set<std::string> taken;
    std::map<std::string, std::unique_ptr<nlohmann::json>> docs;    ///< parsed, not taken (null: failed)
    bool stop = false;
    std::thread thread;

    // A prefetch nobody stopped ends with the process, not in std::terminate.
    ~State() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        if (thread.joinable()) thread.join();
    }
};

State& S() {
    static State s;
    return s;
}

std::unique_ptr<nlohmann::json> Parse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Parsing without exceptions marks bad input as discarded; an exception leaving the worker
    // would end the process.
    auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    if (doc->is_discarded()) return nullptr;
    return doc;
}

// Every "template" an object of the layout names, in the order of the file.
void Templates(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (auto t = node.find("template"); t != node.end() && t->is_string()) out.push_back(t->get<std::string>());
        for (const auto& [key, value] : node.items()) Templates(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) Templates(value, out);
    }
}

void Run(std::string root) {
    State& s = S();
    while (true) {
        std::string name;
        {
            std::lock_guard lock(s.mutex);
            if (s.stop || s.queue.empty()) break;
            name = s.queue.front();
        }
        // Parsed without the lock, so Take can collect finished documents meanwhile.
        auto doc = Parse(root + "/scenes/" + name + ".json");
        std::vector<std::string> templates;
        if (doc) Templates(*doc, templates);
        std::lock_guard lock(s.mutex);
        // Removing the entry, publishing its document and queueing its templates happen under one
        // lock. Otherwise a waiter could see an empty queue and give up too early. If Game names
        // A, B and A, the queue becomes A, B.
        s.queue.pop_front();
        s.docs[name] = std::move(doc);
        for (auto& t : templates)
            if (s.known.insert(t).second) s.queue.push_back(std::move(t));
        s.parsed.notify_all();
    }
    std::lock_guard lock(s.mutex);
    // After a stop, entries may remain; clearing them releases anyone waiting in Take.
    s.queue.clear();
    s.parsed.notify_all();
}

} // namespace

void ScenePrefetch::Start(const std::string& root, const std::string& scene) {
    Stop();
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.stop = false;
        s.queue = {scene};
        // Known before the thread starts, so an immediate Take waits instead of returning null.
        s.known = {scene};
    }
    s.thread = std::thread(Run, root);
}

std::unique_ptr<nlohmann::json> ScenePrefetch::Take(const std::string& name) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    // A template becomes known when the document naming it is published, so take the layout before
    // its templates.
    if (!s.known.count(name) || s.taken.count(name)) return nullptr;
    s.parsed.wait(lock, [&] { return s.docs.count(name) || s.queue.empty(); });
    auto it = s.docs.find(name);
    if (it == s.docs.end()) return nullptr;
    auto doc = std::move(it->second);
    s.docs.erase(it);
    s.taken.insert(name);
    return doc;
}

void ScenePrefetch::Stop() {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    // Joined without the lock, which the worker needs in order to see the flag and finish.
    if (s.thread.joinable()) s.thread.join();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.known.clear();
    s.taken.clear();
    s.docs.clear();
}

} // namespace eng
