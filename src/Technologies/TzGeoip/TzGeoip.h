#pragma once
// The TzGeoip plugin shell: switch, start-up, pause handling and its debug
// section. Its service comes with its own work.
#include "Technologies/BasePlugin.h"

#include <functional>
#include <string>


class TzGeoip final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzGeoip";

    void Init() override;

    /// success, ISO country code, geoname id, country names.
    using OnCountryDetect = std::function<void(bool success, const std::string& isoCode, int geonameId,
                                               const std::string& names)>;
    /// Calls back with the player's country. Until the web lookup is built it
    /// answers at once with failure (switched off, or no lookup available).
    void DetectCountry(OnCountryDetect callback);
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
};

