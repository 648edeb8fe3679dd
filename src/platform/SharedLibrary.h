#pragma once
// A shared library opened at run time. Sound, SVG rasters and the network
// are opened this way rather than linked: linked, every start-up (a headless
// test, the benchmark's cold start) would load them and the hundred
// libraries they pull in, though most runs never use them.
#include <string>
#include <vector>

namespace eng {

class SharedLibrary {
public:
    /// Opens the first of `names` (sonames or paths) that loads; false with
    /// `error` holding the loader's reason for the last name tried.
    bool Open(const std::vector<std::string>& names, std::string& error);
    /// Looks `name` up into the typed pointer `fn`; false with `error` set when
    /// the library lacks it (an older version).
    template <class F>
    bool Bind(F& fn, const char* name, std::string& error) const {
        void* p = Symbol(name, error);
        fn = reinterpret_cast<F>(p);
        return p != nullptr;
    }
    const std::string& Name() const { return m_name; }

private:
    void* Symbol(const char* name, std::string& error) const;

    // Never closed: a library's own threads (the mixer's, curl's resolver)
    // may still run in its code at exit.
    void* m_handle = nullptr;
    std::string m_name;
};

} // namespace eng
