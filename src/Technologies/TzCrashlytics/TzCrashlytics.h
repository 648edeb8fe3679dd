#pragma once
// The TzCrashlytics plugin shell: switch, start-up, pause handling and its debug
// section. Its service comes with its own work.
#include "Technologies/BasePlugin.h"


class TzCrashlytics final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzCrashlytics";

    void Init() override;

    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
};

