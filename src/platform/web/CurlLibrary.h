#pragma once
// libcurl, opened with the first web request (see SharedLibrary): the
// functions CurlTransport calls.
#include <curl/curl.h>

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;

    /// The loaded library, or null (logged once: web requests fail as
    /// offline). Loaded on the first call.
    static const CurlLibrary* Get();
    /// Loads it on a thread of its own now, for a run that will use it soon.
    static void Preload();
    /// Tests: load from these names on the next Get (empty: the usual ones).
    static void UseNames(std::vector<std::string> names);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
