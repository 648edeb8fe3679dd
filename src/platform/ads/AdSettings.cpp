/*
 * Reads the ad behaviour from the current settings, with the struct's own defaults as fallbacks
 * and negative times and counts raised to 0.
 */
#include "platform/ads/AdSettings.h"

#include "platform/storage/Settings.h"

#include <algorithm>

namespace eng {

AdSettings AdSettings::For(std::string_view format) {
    const Settings& s = Settings::Current();
    const std::string own = "ads." + std::string(format) + ".";
    // The format's own key wins when it is set: for "video", "ads.video.fill" is used if present,
    // otherwise "ads.fill".
    auto key = [&](const char* name) {
        std::string k = own + name;
        return s.Has(k) ? k : std::string("ads.") + name;
    };
    AdSettings a;
    a.fill = s.GetBool(key("fill"), a.fill);
    a.failLoad = s.GetBool(key("failLoad"), a.failLoad);
    a.failMessage = s.GetString(key("failMessage"), a.failMessage);
    a.loadDelayMs = std::max(0, s.GetInt(key("loadDelayMs"), a.loadDelayMs));
    a.videoSeconds = std::max(0.f, s.GetFloat("ads.videoSeconds", a.videoSeconds));
    a.closeSeconds = std::max(0.f, s.GetFloat("ads.closeSeconds", a.closeSeconds));
    a.rewardType = s.GetString("ads.rewardType", a.rewardType);
    a.rewardAmount = s.GetFloat("ads.rewardAmount", static_cast<float>(a.rewardAmount));
    a.rewardEvents = std::max(0, s.GetInt("ads.rewardEvents", a.rewardEvents));
    a.adapterClassName = s.GetString("ads.adapterClassName", a.adapterClassName);
    return a;
}

// failLoad is checked before fill, so its default text wins when both fail. A failMessage alone
// fails nothing; it only replaces the text.
std::string AdSettings::LoadError() const {
    if (failLoad) return failMessage.empty() ? "Network Error" : failMessage;
    if (!fill) return failMessage.empty() ? "No fill" : failMessage;
    return {};
}

} // namespace eng
