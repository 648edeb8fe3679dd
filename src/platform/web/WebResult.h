#pragma once
// What a finished web request gives back.
#include <string>

namespace eng {

struct WebResult {
    /// Empty on success; otherwise the transport's error text ("offline", a
    /// timeout, a refused URL) or "HTTP <status>" for a status of 400 and more.
    std::string error;
    /// The HTTP status; 0 when no reply arrived.
    int status = 0;
    /// The reply body as received (raw bytes; kept on HTTP errors too).
    std::string body;

    bool IsOk() const { return error.empty(); }
    const std::string& Text() const { return body; }
};

} // namespace eng
