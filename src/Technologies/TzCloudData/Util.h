#pragma once
// The cloud data's wire helpers: the two JSON texts of the multiple requests,
// the error code of a failed request and the size rule of a value.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NTzCloudData {

/// Entries to put, in the caller's order.
using CloudEntries = std::vector<std::pair<std::string, std::string>>;
/// Values got, by key.
using CloudData = std::map<std::string, std::string>;

class Util {
public:
    /// Largest value, in 16-bit text units.
    static constexpr size_t kMaxValueUnits = 1000000;
    /// Most entries or keys in one multiple request.
    static constexpr size_t kMaxEntries = 100;

    /// [{"key":..,"value":..},...] in order; "[]" when empty.
    static std::string ToJson(const CloudEntries& data);
    /// ["key",...] in order; "[]" when empty.
    static std::string ToJson(const std::vector<std::string>& keys);
    /// "DataNotFound" when the reply body says so, else "HttpFail"; `str` is not examined.
    static std::string ToCapitalError(const std::string& str, const std::string& value);
    /// More than kMaxValueUnits 16-bit units (a character beyond the basic plane counts two).
    static bool IsValueTooLarge(std::string_view value);
    /// The length of UTF-8 text in 16-bit units; a stray byte counts one.
    static size_t Utf16Length(std::string_view text);
};

} // namespace NTzCloudData
