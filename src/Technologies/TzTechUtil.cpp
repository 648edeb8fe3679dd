/*
 * Turns list texts into vectors, formats numbers and text, and rounds up to table entries or
 * multiples. The three list converters share one path: Pieces strips and splits the text, each
 * piece is parsed or trimmed, and an exception on the way is caught, logged and answered with
 * nullopt. One bad number therefore loses the whole list, not just its own entry. The helpers keep
 * no state apart from a constant escape table.
 */
#include "Technologies/TzTechUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// Text made of blanks alone gives an empty string; blanks between other characters stay.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

// Steps 1 and 2 of every list parser: braces out, split at commas, empties dropped.
std::vector<std::string> Pieces(const std::string& value) {
    // Braces go wherever they stand, not just at the ends: "{1,{2},,3}" becomes "1,2,,3".
    std::string s;
    for (char c : value)
        if (c != '{' && c != '}') s += c;
    std::vector<std::string> out;
    size_t start = 0;
    // For "4,,7" start takes the values 0, 2 and 3; the last piece has no comma, so the size
    // stands in for one, start becomes 5 and the loop ends.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        // A piece of blanks is not empty and is kept, so "1, ,2" makes the int and double
        // converters fail.
        if (comma > start) out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

int ParseInt(const std::string& piece) {
    std::string t = Trim(piece);
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // Tested before the format check, which would otherwise report a number that is too large as
    // badly formed.
    if (r.ec == std::errc::result_out_of_range)
        throw std::runtime_error("Value was either too large or too small for an Int32: \"" + piece + "\"");
    // The parse must reach the end of the text, or "12abc" would pass as 12.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw std::runtime_error("Input string was not in a correct format: \"" + piece + "\"");
    return v;
}

double ParseDouble(const std::string& piece) {
    std::string t = Trim(piece);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end pointer is what rejects
    // "1.5x".
    if (t.empty() || end != t.c_str() + t.size())
        throw std::runtime_error("Input string was not in a correct format: \"" + piece + "\"");
    // strtod answers an overflow such as 1e400 with infinity.
    if (std::isinf(v)) throw std::runtime_error("Value was either too large or too small for a Double: \"" + piece + "\"");
    return v;
}

} // namespace

std::optional<std::vector<int>> TzTechUtil::ConvertStringtoIntArray(const std::optional<std::string>& value) {
    try {
        // A missing value is thrown so that it takes the same logged way out as a bad piece. An
        // empty text is no failure and gives an empty vector.
        if (!value) throw std::runtime_error("Value cannot be null.");
        std::vector<int> out;
        for (const std::string& p : Pieces(*value)) out.push_back(ParseInt(p));
        return out;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("ConvertStringtoIntArray exception: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<double>> TzTechUtil::ConvertStringtoDoubleArray(const std::optional<std::string>& value) {
    try {
        if (!value) throw std::runtime_error("Value cannot be null.");
        std::vector<double> out;
        // Exponents are read too: "{0.5, 1e3}" gives 0.5 and 1000.
        for (const std::string& p : Pieces(*value)) out.push_back(ParseDouble(p));
        return out;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("ConvertStringtoDoubleArray exception: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> TzTechUtil::ConvertStringtoStringArray(const std::optional<std::string>& value,
                                                                              bool toTrim) {
    try {
        if (!value) throw std::runtime_error("Value cannot be null.");
        std::vector<std::string> out;
        // For "a, b" the second entry is "b" with trimming and " b" without. A piece of blanks
        // stays in the list as an empty string once trimmed.
        for (const std::string& p : Pieces(*value)) out.push_back(toTrim ? Trim(p) : p);
        return out;
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("ConvertStringtoStringArray exception: ") + e.what());
        return std::nullopt;
    }
}

bool TzTechUtil::VersionListContains(const std::string& list, const std::string& version) {
    const std::string wanted = Trim(version);
    // A blank version matches nothing, even if the list holds a blank piece.
    if (wanted.empty()) return false;
    // Whole pieces are compared, so "8.0" is not found in "18.0,8.0.1".
    for (const std::string& p : Pieces(list))
        if (Trim(p) == wanted) return true;
    return false;
}

void TzTechUtil::LogXmlDump(const char* typeName, const std::optional<std::string>& instanceName,
                            const std::string& text) {
    if (instanceName)
        eng::Log::Info(std::string("TzUtil.DumpObjectAsXml :: Printing Content for [ (") + typeName + ") " +
                       *instanceName + " ] = \n\n" + text + "\n\n");
    else
        eng::Log::Info(std::string("TzUtil.DumpObjectAsXml :: Printing Content for [ ") + typeName + " ] = \n\n" +
                       text + "\n\n");
}

std::string TzTechUtil::PadZero(int number, int numOfCharacters) {
    bool negative = number < 0;
    std::string digits = std::to_string(number);
    // The sign is taken off the text rather than the number, since negating the smallest int would
    // overflow. The width counts digits only: -7 with width 3 gives "-007".
    if (negative) digits.erase(0, 1);
    if (static_cast<int>(digits.size()) < numOfCharacters)
        digits.insert(0, static_cast<size_t>(numOfCharacters) - digits.size(), '0');
    return (negative ? "-" : "") + digits;
}

int TzTechUtil::RoundUpToNearestNumber(float value, const std::vector<int>& roundNumbers) {
    // The table must be ascending, since the first match wins; an empty table gives 0.
    for (int n : roundNumbers)
        if (static_cast<float>(n) >= value) return n;
    return roundNumbers.empty() ? 0 : roundNumbers.back();
}

int TzTechUtil::RoundUpToNearestNumber(float value, int nearestNumber) {
    if (nearestNumber == 0) return 0;
    // For 7 and a step of 5, 1.4 is rounded up to 2 and gives 10; an exact multiple such as 10
    // stays as it is.
    int r = nearestNumber * static_cast<int>(std::ceil(value / static_cast<float>(nearestNumber)));
    // With a step of 5, both 0 and -3 round to 0 and so give 5.
    return r == 0 ? nearestNumber : r;
}

std::string TzTechUtil::Ordinal(int number) {
    std::string text = std::to_string(number);
    int hundred = number % 100;
    // Tested before the last digit, because 111 takes "th" while 121 takes "st". A negative number
    // has a negative remainder, matches no case and gets "th".
    if (hundred == 11 || hundred == 12 || hundred == 13) return text + "th";
    switch (number % 10) {
    case 1: return text + "st";
    case 2: return text + "nd";
    case 3: return text + "rd";
    default: return text + "th";
    }
}

// Each character that Matches accepts needs an entry here, or StringLiteral throws.
const std::map<char, std::string> TzTechUtil::ReplaceString::m_replaceDict = {
    {'\a', "\\a"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"},
    {'\t', "\\t"}, {'\v', "\\v"}, {'\\', "\\\\"}, {'\0', "\\0"}, {'"', "\\\""},
};

bool TzTechUtil::ReplaceString::Matches(char c) {
    // NUL is not in the escaped class, so its table entry is never used.
    return c == '\a' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\\' ||
           c == '"';
}

std::string TzTechUtil::ReplaceString::StringLiteral(const std::string& i_string) {
    std::string out;
    for (char c : i_string) {
        if (!Matches(c)) {
            out += c;
            continue;
        }
        auto it = m_replaceDict.find(c);
        if (it == m_replaceDict.end()) throw std::logic_error("no escape for this character");
        out += it->second;
    }
    return out;
}

// The single quote is the one character escaped here; the others are put between the quotes
// unchanged.
std::string TzTechUtil::ReplaceString::CharLiteral(char c) {
    if (c == '\'') return "'\\''";
    return std::string("'") + c + "'";
}

void TzTechUtil::ReplaceString::Main(const std::vector<std::string>&) {
    std::cout << StringLiteral("a\tb\n\"c\"\\") << "\n" << CharLiteral('c') << "\n" << CharLiteral('\'') << "\n";
}
