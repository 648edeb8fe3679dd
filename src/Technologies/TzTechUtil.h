#pragma once
// Static helpers of the service layer: list texts ("{4,0,3,60,2,100}") to
// arrays, record dumps as XML, zero padding, rounding up to a table, ordinals
// and an escaper for C-style literals. The parsers and the dump never throw:
// a failure is logged and answered with none.
#include "Technologies/ModelFields.h"
#include "platform/Log.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class TzTechUtil {
public:
    /// Braces removed, split at commas, empty pieces dropped, each piece a
    /// decimal int (blanks and a sign allowed). None (logged) on any failure.
    static std::optional<std::vector<int>> ConvertStringtoIntArray(const std::optional<std::string>& value);
    static std::optional<std::vector<double>> ConvertStringtoDoubleArray(const std::optional<std::string>& value);
    static std::optional<std::vector<std::string>> ConvertStringtoStringArray(const std::optional<std::string>& value,
                                                                             bool toTrim);

    /// True when `version` is one of the entries of a version list ("{8.0,9.1}"
    /// or "8.0,9.1"), compared entry by entry after trimming.
    static bool VersionListContains(const std::string& list, const std::string& version);

    /// The record's XML without the declaration (so it begins with a line break);
    /// logged when showDebugLog is on.
    template <class T>
    static std::optional<std::string> ConvertObjectToXmlString(const T& obj,
                                                               const std::optional<std::string>& instanceName,
                                                               bool showDebugLog) {
        try {
            std::string text = "\n" + ModelToXml(obj).Write(false);
            if (showDebugLog) LogXmlDump(T::TypeName, instanceName, text);
            return text;
        } catch (const std::exception& e) {
            eng::Log::Info(std::string("Failed to Print Content for [ (") + T::TypeName +
                           "). Probably this can't be serialized to xml. Error=" + e.what());
            return std::nullopt;
        }
    }

    /// At least numOfCharacters digits, zeros in front (a minus sign stays first).
    static std::string PadZero(int number, int numOfCharacters);
    /// The first table entry not below value, else the last entry.
    static int RoundUpToNearestNumber(float value, const std::vector<int>& roundNumbers);
    /// value rounded up to a multiple of nearestNumber; a result of 0 gives nearestNumber.
    static int RoundUpToNearestNumber(float value, int nearestNumber);
    /// "1st", "2nd", "11th", "-1th".
    static std::string Ordinal(int number);

    class ReplaceString {
    public:
        /// Control characters, backslash and double quote escaped; no quotes added.
        static std::string StringLiteral(const std::string& i_string);
        static std::string CharLiteral(char c);
        static void Main(const std::vector<std::string>& args);

    private:
        static const std::map<char, std::string> m_replaceDict;
        static bool Matches(char c);
    };

private:
    static void LogXmlDump(const char* typeName, const std::optional<std::string>& instanceName, const std::string& text);
};
