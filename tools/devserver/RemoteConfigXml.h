#pragma once
// The remote configuration document the SDK server answers to "/config": the
// root element RemoteConfig with one child element per field of the record,
// named exactly as the field, holding the record's built-in defaults except
// for the product key, source and version.
#include <string>
#include <string_view>

namespace devserver {

struct RemoteConfigDef {
    /// The product key (the request's key without its "cc_" prefix).
    std::string sku = "tamblo";
    /// "live" or "staging", written as ConfigSource.
    std::string source = "live";
    /// ConfigVersion.
    int version = 1;
    /// The app version the in-review lists hold.
    std::string appVersion = "1.0";
    bool isNewIOSApp = true;
    std::string rateUsMode = "Non5Star";
    int crossCellRate = 10;
    std::string interstitialShowLogic = "{4,0,3,60,2,100}";
};

std::string RemoteConfigXml(const RemoteConfigDef& def);
/// Escapes & < > " ' for element text.
std::string XmlEscape(std::string_view text);

} // namespace devserver
