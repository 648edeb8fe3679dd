#pragma once
// Where the desktop stand-ins of the outside packages send what they collect:
// URL-encoded form POSTs to the setting "server.packagesBase" + a path (empty:
// offline, nothing leaves the process). Main thread only, like eng::Web.
#include "platform/web/WebCall.h"

#include <string_view>

namespace eng {

class PackageUplink {
public:
    /// Sends the fields to the packages' server; the reply is not awaited.
    static void Send(std::string_view path, const WebPairs& fields);
};

} // namespace eng
