#include "platform/packages/PackageUplink.h"

#include "platform/web/Web.h"

namespace eng {

void PackageUplink::Send(std::string_view path, const WebPairs& fields) {
    // The web layer keeps the request alive until it completes.
    Web::PostForm(Web::ServerUrl("server.packagesBase", path), fields);
}

} // namespace eng
