#pragma once
// One request as the dev server received it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct DevRequest {
    std::string method;
    /// The path without the query.
    std::string path;
    /// Decoded query parameters, in order.
    Pairs query;
    /// Header names as sent; look them up with Header().
    Pairs headers;
    /// The decoded URL-encoded form of a POST, in the order sent.
    Pairs form;
    /// The raw body.
    std::string body;

    /// The first header of that name (any case); empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    /// The first form field of that name; empty when absent.
    std::string Field(std::string_view name) const;
    bool HasField(std::string_view name) const;
};

/// "a=1&b=x%20y" -> {{"a","1"},{"b","x y"}}; '+' reads as a space.
Pairs DecodeForm(std::string_view body);
std::string PercentDecode(std::string_view text);

} // namespace devserver
