#pragma once
// libcurl, opened with the first web request (see SharedLibrary): the
// functions CurlTransport calls.
#include <curl/curl.h>

#include "platform/LibraryTable.h"

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;
template <class T>
class LazyLibrary;

#define TZ_CURL_FUNCTIONS(X) \
    X(curl_, global_init) \
    X(curl_, easy_init) \
    X(curl_, easy_setopt) \
    X(curl_, easy_getinfo) \
    X(curl_, easy_cleanup) \
    X(curl_, easy_strerror) \
    X(curl_, slist_append) \
    X(curl_, slist_free_all) \
    X(curl_, multi_init) \
    X(curl_, multi_cleanup) \
    X(curl_, multi_add_handle) \
    X(curl_, multi_remove_handle) \
    X(curl_, multi_perform) \
    X(curl_, multi_info_read) \
    X(curl_, multi_strerror)

struct CurlLibrary {
    TZ_CURL_FUNCTIONS(TZ_LIBRARY_MEMBER)

    /// The loaded library, or null (logged once: web requests fail as
    /// offline). Loaded on the first call.
    static const CurlLibrary* Get();
    /// Loads it on a worker of the job queue now, for a run that will use it soon.
    static void Preload();
    /// Tests: get the functions from `library` instead (null: the usual one again).
    static void StandIn(LazyLibrary<CurlLibrary>* library);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
