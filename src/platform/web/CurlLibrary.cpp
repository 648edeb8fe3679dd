/*
 * Keeps one process-wide slot for libcurl, which Get, Preload and UseNames share, and fills the
 * function table from the library's exported names.
 */
#include "platform/web/CurlLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

// A local static is built on first use, and C++ makes that safe when two threads arrive together.
LazyLibrary<CurlLibrary>& Slot() {
    static LazyLibrary<CurlLibrary> s_slot({"libcurl.so.4", "libcurl.so"}, "web requests fail as offline");
    return s_slot;
}

} // namespace

const CurlLibrary* CurlLibrary::Get() { return Slot().Get(); }

void CurlLibrary::Preload() { Slot().Preload(); }

void CurlLibrary::UseNames(std::vector<std::string> names) { Slot().UseNames(std::move(names)); }

// The chain stops at the first function that cannot be bound and returns false, leaving later
// pointers null. A member added to the struct needs a line here too.
bool CurlLibrary::Bind(const SharedLibrary& l, std::string& e) {
    return l.Bind(global_init, "curl_global_init", e) && l.Bind(easy_init, "curl_easy_init", e) &&
           l.Bind(easy_setopt, "curl_easy_setopt", e) && l.Bind(easy_getinfo, "curl_easy_getinfo", e) &&
           l.Bind(easy_cleanup, "curl_easy_cleanup", e) && l.Bind(easy_strerror, "curl_easy_strerror", e) &&
           l.Bind(slist_append, "curl_slist_append", e) && l.Bind(slist_free_all, "curl_slist_free_all", e) &&
           l.Bind(multi_init, "curl_multi_init", e) && l.Bind(multi_cleanup, "curl_multi_cleanup", e) &&
           l.Bind(multi_add_handle, "curl_multi_add_handle", e) &&
           l.Bind(multi_remove_handle, "curl_multi_remove_handle", e) &&
           l.Bind(multi_perform, "curl_multi_perform", e) && l.Bind(multi_info_read, "curl_multi_info_read", e) &&
           l.Bind(multi_strerror, "curl_multi_strerror", e);
}

} // namespace eng
