#pragma once
// One run-time library's bound functions, loaded on first use. `T` holds the
// typed pointers and fills them in `bool Bind(const SharedLibrary&, std::string& error)`.
// A library that cannot be loaded is logged once, as one error line saying
// what the game does without it, and Get answers null from then on.
// Preload loads it on a thread of its own ahead of the first use (a window's
// boot knows it will need the mixer); Get then waits for that load.
#include "platform/Log.h"
#include "platform/SharedLibrary.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class LazyLibrary {
public:
    /// `names` are tried in order; `without` says what goes missing ("no sound").
    LazyLibrary(std::vector<std::string> names, std::string without)
        : m_defaults(std::move(names)), m_names(m_defaults), m_without(std::move(without)) {}

    ~LazyLibrary() {
        if (m_preload.joinable()) m_preload.join();
    }
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The bound functions, or null when the library or one of its functions
    /// cannot be loaded. Any thread; the first call loads.
    const T* Get() { return Resolve(true); }

    /// Starts the load on a thread of its own; once only, main thread.
    void Preload() {
        if (m_preload.joinable()) return;
        m_preload = std::thread([this] { Resolve(false); });
    }

    /// Tests: the names the next Get loads from, afresh (empty: the defaults).
    /// Functions handed out before stay valid.
    void UseNames(std::vector<std::string> names) {
        std::lock_guard lock(m_mutex);
        m_names = names.empty() ? m_defaults : std::move(names);
        m_tried = false;
        m_told = false;
        // Still in use where it was handed out, so kept; in place, so that
        // what holds it stays in the object's own storage.
        if (m_loaded && m_retiredCount < kRetired) m_retired[m_retiredCount++] = m_loaded;
        m_loaded = nullptr;
    }

private:
    // The log is the main thread's: a preload keeps its error for the first Get.
    const T* Resolve(bool tell) {
        std::lock_guard lock(m_mutex);
        if (!m_tried) {
            m_tried = true;
            m_loaded = Load();
        }
        if (!m_loaded && tell && !m_told) {
            m_told = true;
            Log::Error("cannot load " + m_names.front() + " (" + m_error + "); " + m_without);
        }
        return m_loaded;
    }

    const T* Load() {
        SharedLibrary library;
        // Kept for the process's life, as the library is: devices hold its pointers.
        auto* bound = new T();
        if (library.Open(m_names, m_error) && bound->Bind(library, m_error)) return bound;
        delete bound;
        return nullptr;
    }

    std::mutex m_mutex;
    const std::vector<std::string> m_defaults;
    std::vector<std::string> m_names;
    const std::string m_without;
    bool m_tried = false;
    bool m_told = false;
    std::string m_error;
    const T* m_loaded = nullptr;
    static constexpr int kRetired = 8;
    const T* m_retired[kRetired] = {};
    int m_retiredCount = 0;
    std::thread m_preload;
};

} // namespace eng
