#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

bool SharedLibrary::Open(const std::vector<std::string>& names, std::string& error) {
    error = "no library name given";
    for (const std::string& name : names) {
        // RTLD_LOCAL: our typed pointers are the only way in, so its symbols
        // need not be seen by anyone else.
        if (void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            m_handle = handle;
            m_name = name;
            return true;
        }
        const char* why = ::dlerror();
        error = why ? why : name + ": cannot be opened";
    }
    return false;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
    if (!m_handle) {
        error = "the library is not open";
        return nullptr;
    }
    ::dlerror();
    void* p = ::dlsym(m_handle, name);
    if (!p) error = m_name + " has no " + name;
    return p;
}

} // namespace eng
