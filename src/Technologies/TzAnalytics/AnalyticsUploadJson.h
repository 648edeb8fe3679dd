#pragma once
// The document the analytics server reads: one flat JSON object, the game's
// analytics keys first, then the telemetry record's upload keys, each in the
// server's order. Written in one pass as one document. It leaves out what
// the stored form keeps for the client alone: the date-time fields of the
// session rows and the record's run-time fields.
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "core/AnalyticsDB.h"

#include <string>

class AnalyticsUploadJson {
public:
    /// The compact document (no whitespace).
    static std::string Write(const AnalyticsDB& game, const AnalyticsAutoDB& telemetry);
    /// The same document indented, for log lines; the text as it is when it
    /// does not read back (bytes that are not UTF-8, for one).
    static std::string Indented(const std::string& compact);
};
