#pragma once
// One run-time library's bound functions, loaded on first use. `T` holds the
// typed pointers and fills them in `bool Bind(const SharedLibrary&, std::string& error)`.
// A library that cannot be loaded is logged once, as one error line saying
// what the game does without it, and Get answers null from then on.
#include "platform/Log.h"
#include "platform/SharedLibrary.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class LazyLibrary {
public:
    /// `names` are tried in order; `without` says what goes missing ("no sound").
    LazyLibrary(std::vector<std::string> names, std::string without)
        : m_defaults(std::move(names)), m_names(m_defaults), m_without(std::move(without)) {}

    /// The bound functions, or null when the library or one of its functions
    /// cannot be loaded. Any thread; the first call loads.
    const T* Get() {
        std::lock_guard lock(m_mutex);
        if (!m_tried) {
            m_tried = true;
            m_loaded = Load();
        }
        return m_loaded;
    }

    /// Tests: the names the next Get loads from, afresh (empty: the defaults).
    /// Functions handed out before stay valid.
    void UseNames(std::vector<std::string> names) {
        std::lock_guard lock(m_mutex);
        m_names = names.empty() ? m_defaults : std::move(names);
        m_tried = false;
        m_loaded = nullptr;
    }

private:
    const T* Load() {
        SharedLibrary library;
        std::string error;
        // Kept for the process's life, as the library is: devices hold its pointers.
        auto* bound = new T();
        if (library.Open(m_names, error) && bound->Bind(library, error)) return bound;
        delete bound;
        Log::Error("cannot load " + m_names.front() + " (" + error + "); " + m_without);
        return nullptr;
    }

    std::mutex m_mutex;
    const std::vector<std::string> m_defaults;
    std::vector<std::string> m_names;
    const std::string m_without;
    bool m_tried = false;
    const T* m_loaded = nullptr;
};

} // namespace eng
