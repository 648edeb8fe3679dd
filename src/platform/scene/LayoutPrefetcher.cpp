/*
 * Keeps a queue of layout names and a map of parsed documents, both guarded by m_mutex, and moves
 * entries from one to the other in Step. Queue adds names and wakes the worker, Step parses one
 * file with the mutex released, and Take hands a document to the caller for good. A generation
 * number lets Queue and Clear disown a parse that is already running.
 */
#include "platform/scene/LayoutPrefetcher.h"

#include <fstream>
#include <iterator>

namespace eng {
namespace {
std::string PathOf(const std::string& root, const std::string& name) { return root + "/scenes/" + name + ".json"; }

// Adds an object's own template before those nested below it, and keeps repeats; Step filters them
// through Known.
void Placed(const nlohmann::json& o, std::vector<std::string>& out) {
    if (!o.is_object()) return;
    if (auto t = o.find("template"); t != o.end() && t->is_string()) out.push_back(t->get<std::string>());
    for (const char* key : {"objects", "children"})
        if (auto k = o.find(key); k != o.end() && k->is_array())
            for (const auto& child : *k) Placed(child, out);
}
} // namespace

// m_client is declared last, so the mutex and queue that Step uses exist before it does.
LayoutPrefetcher::LayoutPrefetcher(JobQueue& jobs) : m_client("layout prefetcher", [this] { return Step(); }, jobs) {}

LayoutPrefetcher::~LayoutPrefetcher() { m_client.Close(); }

// Parsed from the whole text in memory: the JSON library's stream reader
// takes a virtual call per character and is several times slower.
LayoutPrefetcher::Document LayoutPrefetcher::Parse(const std::string& path, std::string* error) {
    // error may be null: Step passes null, and a file that failed then shows up as a null from
    // Take.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be read (" + path + ")";
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const std::exception& ex) {
        if (error) *error = std::string("is not valid JSON: ") + ex.what();
        return nullptr;
    }
}

std::vector<std::string> LayoutPrefetcher::PlacedTemplates(const nlohmann::json& doc) {
    std::vector<std::string> out;
    Placed(doc, out);
    return out;
}

// Reads shared state without locking, so the caller must hold m_mutex.
bool LayoutPrefetcher::Known(const std::string& name) const {
    if (name == m_inHand || m_parsed.count(name)) return true;
    for (const Job& j : m_jobs)
        if (j.name == name) return true;
    return false;
}

void LayoutPrefetcher::Queue(const std::string& root, const std::vector<std::string>& names) {
    {
        std::lock_guard lock(m_mutex);
        // Documents are keyed by name alone, so those of another root must go; the new generation
        // also discards the parse in hand.
        if (root != m_root) {
            m_root = root;
            m_jobs.clear();
            m_parsed.clear();
            ++m_generation;
        }
        for (const std::string& name : names)
            if (!name.empty() && !Known(name)) m_jobs.push_back({name, PathOf(root, name)});
        // Jobs left over from an earlier call wake the worker too, even if no name was new.
        if (m_jobs.empty()) return;
    }
    m_client.Wake();
}

LayoutPrefetcher::Document LayoutPrefetcher::Take(const std::string& name) {
    std::unique_lock lock(m_mutex);
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
        if (it->name == name) {
            // Waiting could mean sitting behind other files, so the job is withdrawn and the
            // caller parses it.
            m_jobs.erase(it);
            return nullptr;
        }
    // Step pops a job and sets m_inHand under one lock, so a name cannot slip between the search
    // above and this wait.
    m_done.wait(lock, [&] { return m_inHand != name; });
    auto it = m_parsed.find(name);
    if (it == m_parsed.end()) return nullptr;
    Document doc = std::move(it->second);
    m_parsed.erase(it);
    return doc;
}

void LayoutPrefetcher::Clear() {
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    m_parsed.clear();
    // m_inHand stays set, so a Take of that name still waits for the parse to end, then gets null.
    ++m_generation;
}

void LayoutPrefetcher::Finish() { m_client.Finish(); }

size_t LayoutPrefetcher::Parsed() const {
    std::lock_guard lock(m_mutex);
    return m_parsed.size();
}

bool LayoutPrefetcher::Step() {
    std::unique_lock lock(m_mutex);
    if (m_jobs.empty()) return false;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_inHand = job.name;
    // If this is 4 and Clear makes it 5 during the parse, the document is dropped and its
    // templates are not queued.
    const uint64_t generation = m_generation;
    lock.unlock();
    Document doc = Parse(job.path, nullptr);
    std::vector<std::string> placed = doc ? PlacedTemplates(*doc) : std::vector<std::string>{};
    lock.lock();
    // Cleared before the Known calls below, so an empty template name matches it and is skipped.
    m_inHand.clear();
    if (doc && generation == m_generation) {
        m_parsed.emplace(job.name, std::move(doc));
        // Placed templates next, ahead of the rest of the queue.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            if (!Known(*it)) m_jobs.push_front({*it, PathOf(m_root, *it)});
    }
    // Runs after a failed or dropped parse as well, or a waiting Take would never wake.
    m_done.notify_all();
    return !m_jobs.empty();
}

} // namespace eng
