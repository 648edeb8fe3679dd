#pragma once
// One request as the web layer sends it: what a transport (the network, or a
// test's stand-in) receives.
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class WebMethod { Get, Post };

/// A header or form field; order is kept as given.
using WebPair = std::pair<std::string, std::string>;
using WebPairs = std::vector<WebPair>;

struct WebCall {
    WebMethod method = WebMethod::Get;
    /// The full address, "http://" or "https://".
    std::string url;
    /// Extra request headers (values may be secrets: never log them).
    WebPairs headers;
    /// Form fields of a POST, unencoded, in the order sent.
    WebPairs fields;
    /// The URL-encoded form body of a POST; empty for a GET.
    std::string body;
    /// What log lines show for the address; empty: its host and path. For an
    /// address whose path names a secret.
    std::string logName;
};

const char* WebMethodName(WebMethod m);

} // namespace eng
