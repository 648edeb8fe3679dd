#pragma once
// The A/B tuning data: named sets, each with two global values and per-stage
// values. Plain records read from JSON whose keys are the field names.
#include "Technologies/ModelFields.h"

#include <string>
#include <vector>

struct GlobalParameters {
    static constexpr const char* TypeName = "GlobalParameters";
    static const ModelFieldTable<GlobalParameters>& Fields();
    int value1 = 0;
    int value2 = 0;
};

struct StageParameters {
    static constexpr const char* TypeName = "StageParameters";
    static const ModelFieldTable<StageParameters>& Fields();
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
};

struct ABSet {
    static constexpr const char* TypeName = "ABSet";
    static const ModelFieldTable<ABSet>& Fields();
    std::string name;
    /// Copied into the telemetry record with the set's order.
    std::string difficultyLevel;
    std::string description;
    ::GlobalParameters GlobalParameters;
    std::vector<::StageParameters> StageParameters;
};

struct TunerDB {
    static constexpr const char* TypeName = "TunerDB";
    static const ModelFieldTable<TunerDB>& Fields();
    std::string tunerVersion;
    std::string tunerName;
    /// The sets; a set's order is its index.
    std::vector<::ABSet> ABSet;
};
