/*
 * Builds the configuration report as plain text from the values TzKey holds at the moment of the
 * call. PrintTzKey sends each value through Line, which pads the label and lets Format mark an
 * empty value. A report made before SetPlatformValues thus shows the build defaults.
 */
#include "Technologies/TzKeyUtil.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzKey.h"

namespace {
std::string Line(const std::string& label, const std::string& value) {
    std::string padded = label;
    // Pads on the left so that labels end in one column. The present width of 0 never pads, giving
    // "Sku=[ tamblo ]"; a width of 8 would put four spaces before "Sku=".
    if (static_cast<int>(padded.size()) < TzKeyUtil::FixSpacing)
        padded.insert(0, static_cast<size_t>(TzKeyUtil::FixSpacing) - padded.size(), ' ');
    return padded + "[ " + TzKeyUtil::Format(value) + " ]\n";
}
} // namespace

std::string TzKeyUtil::Format(const std::string& s) { return s.empty() ? "NOT_YET_SET" : s; }
// A number's text is not empty, so 0 prints as "0", not as "NOT_YET_SET".
std::string TzKeyUtil::Format(int i) { return Format(std::to_string(i)); }

std::string TzKeyUtil::PrintTzKey() {
    std::string r;
    r += "[ Game Info ]\n";
    r += Line("Sku=", TzKey::Sku);
    r += Line("BundleId=", TzKey::BundleID);
    r += Line("AndroidPackageName=", TzKey::AndroidPackageName);
    r += Line("AppleAppId=", TzKey::IOSAppID);
    r += Line("AppDisplayName=", TzKey::AppShortNameOnDevice);
    r += Line("AppstoreAppName=", TzKey::AppStoreTitle);
    r += Line("AppVersion=", TzKey::AppVersion);
    r += Line("BuildNumber=", std::to_string(TzKey::BuildNumber));
    r += Line("DeepLinkScheme=", TzKey::DeepLinkScheme);
    r += "\n";
    r += "[ App Info ]\n";
    r += Line("Technology Package=", TechMgr::EngineVersionString());
    // Reads "NOT_YET_SET" when the SDK server is offline, because its path is then empty.
    r += Line("TzServerApiPath=", TzKey::TzServerApiPath);
    r += "\n";
    r += "[ Useful Links ]\n";
    r += Line("ItunesLinkForWeb=", TzKey::ItunesLinkForWeb);
    r += Line("ItunesLinkForIOSDevice=", TzKey::ItunesLinkForIOSDevice);
    r += Line("GooglePlayLinkForWeb=", TzKey::GooglePlayLinkForWeb);
    r += Line("GooglePlayLinkForAndroidDevice=", TzKey::GooglePlayLinkForAndroidDevice);
    r += "\n";
    return r;
}
