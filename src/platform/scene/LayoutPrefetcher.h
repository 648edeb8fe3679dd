#pragma once
// Parses layout files on a worker of the job queue ahead of their first copy,
// so that the frame that copies a template does not parse it (a floor's
// layout takes longer to parse than to build). Documents are handed over by
// name: one being parsed is waited for, one still queued is left to the
// caller, who parses the same text into the same document. When the
// prefetcher goes, the parse in hand finishes first.
#include "platform/JobQueue.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class LayoutPrefetcher {
public:
    using Document = std::unique_ptr<nlohmann::json>;

    explicit LayoutPrefetcher(JobQueue& jobs = JobQueue::Shared());
    ~LayoutPrefetcher();
    LayoutPrefetcher(const LayoutPrefetcher&) = delete;
    LayoutPrefetcher& operator=(const LayoutPrefetcher&) = delete;

    /// Reads and parses one layout file; null and `error` set when it cannot.
    static Document Parse(const std::string& path, std::string* error);
    /// The layouts a document places by "template", in document order.
    static std::vector<std::string> PlacedTemplates(const nlohmann::json& doc);

    /// Queues layouts by name under the assets folder `root` (their files are
    /// ROOT/scenes/NAME.json); the templates each places follow it. Names
    /// queued, in hand or parsed already are skipped.
    void Queue(const std::string& root, const std::vector<std::string>& names);
    /// The parsed document of `name`, waiting while it is being parsed; null
    /// when it was not queued, is still queued (it is dropped from the queue)
    /// or could not be read.
    Document Take(const std::string& name);
    /// Drops everything queued and parsed; a parse in hand is thrown away
    /// when it ends. For a change of assets folder.
    void Clear();
    /// Waits until nothing is queued or in hand (tests; after a stop of the
    /// queue, what it dropped stays queued until the next Queue).
    void Finish();
    /// Parsed documents not yet taken (tests).
    size_t Parsed() const;

private:
    struct Job {
        std::string name, path;
    };
    bool Known(const std::string& name) const;
    /// Parses the next queued layout; whether more are queued.
    bool Step();

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::string m_root;
    std::deque<Job> m_jobs;
    std::string m_inHand;      ///< name being parsed, empty when idle
    uint64_t m_generation = 0; ///< bumped by Clear(); a parse of an older one is dropped
    std::map<std::string, Document> m_parsed;
    JobClient m_client;
};

} // namespace eng
