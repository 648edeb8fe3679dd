#include "platform/web/CurlLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

LibrarySlot<CurlLibrary>& Slot() {
    // The versioned name only: an unversioned one comes with the development
    // package alone and may be another ABI.
    static LibrarySlot<CurlLibrary> s_slot({"libcurl.so.4"}, "web requests fail as offline");
    return s_slot;
}

} // namespace

const CurlLibrary* CurlLibrary::Get() { return Slot().Use().Get(); }

void CurlLibrary::Preload() { Slot().Use().Preload(); }

void CurlLibrary::StandIn(LazyLibrary<CurlLibrary>* library) { Slot().StandIn(library); }

bool CurlLibrary::Bind(const SharedLibrary& library, std::string& error) {
    return true TZ_CURL_FUNCTIONS(TZ_LIBRARY_BIND);
}

} // namespace eng
