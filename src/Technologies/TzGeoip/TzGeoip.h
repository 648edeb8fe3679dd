#pragma once
// The player's country from a geo-IP web service. The first successful
// answer is stored (GeoipDb) and served from the store on every later call,
// for good; a failed lookup is asked again at the next call. The service's
// user id and licence key are settings, sent only as basic authorisation and
// only over https (or to the loopback), never logged.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzGeoip/GeoipDb.h"
#include "platform/anim/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// success, ISO code, geoname id, the country's names (null: no names).
using OnCountryDetect = std::function<void(bool isDetectSuccess, const std::string& iso_code,
                                           const std::string& geoname_id, const GeoipData::Names* names)>;

class TzGeoip final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzGeoip";
    static constexpr const char* kSwitchedOff = "[TzGeoip] DetectCountry :: EnableAllTech or EnableTzGeoip false";

    /// The stored answer, taken from the model store by Init.
    std::shared_ptr<GeoipDb> m_db;

    void Init() override;
    /// Answers at once when switched off or when a lookup has succeeded
    /// before; otherwise asks the service and answers when the reply is in.
    /// Calls made while a lookup is under way wait for its reply.
    void DetectCountry(OnCountryDetect onCountryDetect);
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    eng::Routine GetCountry();
    /// Answers every call waiting for the lookup under way.
    void AnswerWaiting(bool success);
    void Answer(const OnCountryDetect& callback, bool success) const;
    std::string PrintDb() const;

    bool m_isInit = false;
    /// Callers of the lookup under way; empty when none is.
    std::vector<OnCountryDetect> m_waiting;
    bool m_asking = false;
};
