#pragma once
// One of the crash-report package's two start-up components, which its
// settings object's children carry; `stage` tells them apart (1 and 2).
#include "platform/scene/Component.h"

namespace eng {

class CrashReportStartup final : public Behaviour {
public:
    static constexpr const char* ClassName = "CrashReportStartup";
    explicit CrashReportStartup(int stage = 1) : stage(stage) {}
    int stage = 1;
};

} // namespace eng
