/*
 * Converts single values between memory and text for the field codecs: numbers, strings and dates.
 * JSON has two ways out, a nlohmann value (FloatJson) or text appended straight to a buffer (the
 * Append functions), and both must read back the same. The Parse functions take XML text and the
 * Json functions take parsed JSON. Both kinds throw ModelReadError on input they refuse, so a
 * caller never receives a half-read number. Nothing here keeps state between calls.
 */
#include "Technologies/ModelCodec.h"

#include "platform/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace modelcodec {
namespace {

// Blank text comes back empty, which the number and bool parsers then refuse.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

// Without a precision, to_chars picks the fewest digits that read back as the same float. It
// writes no terminating zero, so r.ptr marks the end. Infinity and NaN become words here, not
// null.
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string DoubleText(double v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

nlohmann::json FloatJson(float v) {
    // JSON has no number for infinity or NaN.
    if (!std::isfinite(v)) return nullptr;
    // The shortest text of the float, as a double, so 0.7f is stored as 0.7.
    return std::strtod(FloatText(v).c_str(), nullptr);
}

void AppendInteger(std::string& out, int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendReal(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendString(std::string& out, const std::string& text) {
    // A JSON reader refuses the whole document for one byte that is no UTF-8.
    const std::string cleaned = eng::IsValidUtf8(text) ? std::string() : eng::ReplaceInvalidUtf8(text);
    // Valid text leaves cleaned empty, so s refers to the caller's string and nothing is copied.
    const std::string& s = cleaned.empty() ? text : cleaned;
    static const char* hex = "0123456789abcdef";
    out += '"';
    // Runs that need no escape, the most of any text, are copied whole.
    size_t run = 0;
    // Copies the pending characters from run up to end. For a"b the quote at 1 flushes a, run
    // becomes 2, and the last flush copies b.
    auto flush = [&](size_t end) {
        out.append(s, run, end - run);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        // UTF-8 bytes from 0x80 up are negative where char is signed and would pass for control
        // characters below.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        flush(i);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    flush(s.size());
    out += '"';
}

// Always in UTC, whatever the machine's time zone; the fraction of a second is dropped.
std::string TimeText(ModelTime t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Text after the seconds, such as a fraction or the Z, is not looked at. Second 60 is let through
// for leap seconds, and timegm carries it into the next minute.
ModelTime ParseTime(const std::string& s) {
    std::tm tm{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &sec) != 6 || mo < 1 || mo > 12 ||
        d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60)
        throw ModelReadError("not a date: \"" + s + "\"");
    // A time point counts nanoseconds: only 1678 to 2261 fit. Dates beyond are
    // nobody's real activity; they are held at the edge, not wrapped around.
    constexpr int kFirstYear = 1678, kLastYear = 2261;
    // A date of 0001-01-01T00:00:00 therefore reads as the start of 1678.
    if (y < kFirstYear || y > kLastYear) {
        eng::Log::Warning("[ModelCodec] The date \"" + s.substr(0, 32) + "\" is outside the years " +
                          std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) + "; held at the edge.");
        if (y < kFirstYear) {
            y = kFirstYear, mo = 1, d = 1, h = 0, mi = 0, sec = 0;
        } else {
            y = kLastYear, mo = 12, d = 31, h = 23, mi = 59, sec = 59;
        }
    }
    // tm counts years from 1900 and months from 0, so May 2024 is 124 and 4.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // timegm reads the fields as UTC, matching TimeText; mktime would shift them by the local
    // zone.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

int64_t ParseInteger(const std::string& raw, int64_t lo, int64_t hi) {
    std::string s = Trim(raw);
    // from_chars accepts no leading plus sign.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping before the end is a failure too, so 12abc is refused instead of read as 12.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw ModelReadError("not a whole number: \"" + raw + "\"");
    if (v < lo || v > hi) throw ModelReadError("out of range: " + s);
    return v;
}

double ParseReal(const std::string& raw) {
    std::string s = Trim(raw);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    double v = 0;
    // from_chars ignores the locale: the decimal sign is a point on every machine.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw ModelReadError("not a number: \"" + raw + "\"");
    return v;
}

bool ParseBool(const std::string& raw) {
    std::string s = Trim(raw);
    if (s == "true" || s == "True" || s == "1") return true;
    if (s == "false" || s == "False" || s == "0") return false;
    throw ModelReadError("not true or false: \"" + raw + "\"");
}

int64_t JsonInteger(const nlohmann::json& j, int64_t lo, int64_t hi) {
    double d = 0;
    if (j.is_number_integer()) {
        // A larger unsigned value would turn negative in the int64_t below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            throw ModelReadError("out of range");
        int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) throw ModelReadError("out of range: " + std::to_string(v));
        return v;
    }
    if (!j.is_number_float()) throw ModelReadError("expected a whole number");
    d = j.get<double>();
    // 2^63 itself rounds into the int64 range as a double: compare before casting.
    constexpr double kTwo63 = 9223372036854775808.0;
    // 3.0 passes and 3.5 does not. NaN fails the first test, as it equals nothing, and infinity
    // fails a bound.
    if (d != std::floor(d) || d < -kTwo63 || d >= kTwo63)
        throw ModelReadError("expected a whole number, got " + DoubleText(d));
    int64_t v = static_cast<int64_t>(d);
    if (v < lo || v > hi) throw ModelReadError("expected a whole number, got " + DoubleText(d));
    return v;
}

double JsonReal(const nlohmann::json& j) {
    // Whole numbers count too: AppendReal writes 5.0 as 5, which parses as an integer.
    if (!j.is_number()) throw ModelReadError("expected a number");
    return j.get<double>();
}

} // namespace modelcodec
