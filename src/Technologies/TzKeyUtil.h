#pragma once
// The configuration report of the debug panel.
#include <string>

class TzKeyUtil {
public:
    static constexpr int FixSpacing = 0; ///< field width of the report's labels

    /// The main TzKey values, one "label[ value ]" line each. Holds no secret.
    static std::string PrintTzKey();
    /// s, or "NOT_YET_SET" when it is empty.
    static std::string Format(const std::string& s);
    static std::string Format(int i);
    static void Init() {}
};
