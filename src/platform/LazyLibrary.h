#pragma once
// One run-time library's bound functions, loaded on first use. `T` holds the
// typed pointers and fills them in `bool Bind(const SharedLibrary&, std::string& error)`.
// A library that cannot be loaded is logged once, as one error line saying
// what the game does without it, and Get answers null from then on.
// Preload loads it on a worker of the job queue ahead of the first use (a
// window's boot knows it will need the mixer); Get then waits for that load,
// or loads itself when the preload has not started.
#include "platform/JobQueue.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"

#include <atomic>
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
        : m_names(std::move(names)), m_without(std::move(without)), m_preload("preload of " + m_names.front()) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The bound functions, or null when the library or one of its functions
    /// cannot be loaded. Any thread; the first call loads.
    const T* Get() { return Resolve(true); }

    /// Starts the load on a worker; once only, main thread.
    void Preload() {
        if (m_preloadAsked) return;
        m_preloadAsked = true;
        m_preload.Post([this] { Resolve(false); });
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
    const std::vector<std::string> m_names;
    const std::string m_without;
    bool m_tried = false;
    bool m_told = false;
    std::string m_error;
    const T* m_loaded = nullptr;
    bool m_preloadAsked = false;
    JobStrand m_preload; ///< last: a load in hand ends before the members it writes go
};

/// A library's place: its own LazyLibrary, or one a test puts there for a
/// while (under a name that does not exist, to play without the library).
/// What the own one handed out stays valid throughout.
template <class T>
class LibrarySlot {
public:
    LibrarySlot(std::vector<std::string> names, std::string without) : m_own(std::move(names), std::move(without)) {}
    LazyLibrary<T>& Use() {
        LazyLibrary<T>* standIn = m_standIn.load();
        return standIn ? *standIn : m_own;
    }
    /// Null gives the place back to the own library.
    void StandIn(LazyLibrary<T>* library) { m_standIn = library; }

private:
    LazyLibrary<T> m_own;
    std::atomic<LazyLibrary<T>*> m_standIn{nullptr};
};

} // namespace eng
