#pragma once
// What the dev server answers to one request: a default route's answer, or
// one a test scripted for the path.
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct DevReply {
    /// HTTP status.
    int status = 200;
    /// The reply body.
    std::string body;
    /// Waits this long before answering, milliseconds.
    int delayMs = 0;
    /// Sends the headers, then closes the connection without the body.
    bool drop = false;
    /// Sends the body one byte at a time, this many milliseconds apart (a slow trickle).
    int trickleMs = 0;
    /// Extra reply headers ("Location" of a redirect, for one).
    std::vector<std::pair<std::string, std::string>> headers;
    /// Content type of the body.
    std::string contentType = "text/plain; charset=utf-8";
    /// Scripted replies only: stays for every later request of the path
    /// (until Reset) instead of answering one request.
    bool sticky = false;
};

} // namespace devserver
