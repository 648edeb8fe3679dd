#pragma once
// The cross-promotion configuration the SDK server supplies: the promotable
// apps and the priority lists ("key: skuA, skuB"). Read from XML whose root
// is TzCrossSellConfig; unknown elements are ignored.
#include "Technologies/ModelFields.h"

#include <string>
#include <vector>

/// One promotable app.
struct CsAppConfig {
    static constexpr const char* TypeName = "csAppConfig";
    static const ModelFieldTable<CsAppConfig>& Fields();

    std::string sku;
    std::string appTitle;
    std::string shortAppTitle;
    /// the other platform's store id; unused here
    std::string itunesAppId;
    std::string androidPackage;
    std::string deepLinkScheme;
    std::string deepLinkSchemeIOS9Index;
    /// impressions per allotment
    int rotationLimit = 0;
    std::string fullAdPortraitUrl;
    std::string fullAdPortraitHash;
    std::string fullAdLandscapeUrl;
    std::string fullAdLandscapeHash;
};

class TzCrossSellConfig {
public:
    static constexpr const char* TypeName = "TzCrossSellConfig";
    static const ModelFieldTable<TzCrossSellConfig>& Fields();

    /// label of the configuration, only logged
    std::string configSource = "local";
    int configVersion = 1;
    std::vector<CsAppConfig> appConfigs;
    std::vector<std::string> crossPriorities;
};
