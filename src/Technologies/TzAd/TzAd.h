#pragma once
// The TzAd plugin shell: switch, start-up, pause handling and its debug
// section. Its service comes with its own work.
#include "Technologies/BasePlugin.h"

#include <string>


class TzAd final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzAd";

    /// Takes the ad unit ids of the platform from TzKey.
    TzAd();
    void Init() override;

    std::string bannerUnitId, interstitialUnitId, videoUnitId;

    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
};

