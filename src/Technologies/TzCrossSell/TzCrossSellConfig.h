#pragma once
// The cross-promotion configuration the SDK server supplies: the promotable
// apps and the priority lists ("key: skuA, skuB"). Read from XML whose root
// is TzCrossSellConfig; unknown elements are ignored.
#include "Technologies/ModelFields.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One promotable app.
/// The pieces of a stored or configured list between `at`, empty ones kept.
std::vector<std::string> SplitCsList(std::string_view s, char at);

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

    /// The apps taken from a configuration, and the skus from its priority list.
    static constexpr size_t MaxApps = 50;

    /// The configuration in an XML text, its apps cut to MaxApps (logged);
    /// throws ModelReadError when the text is no such document.
    static TzCrossSellConfig FromXml(std::string_view xml);
    /// The skus of the chosen priority list for `key`: the last entry whose key
    /// equals it (ignoring case), else the last "*" entry; none when neither
    /// exists. Entries are "key: a, b" with spaces removed; others are skipped.
    static std::optional<std::vector<std::string>> PriorityListFor(const std::vector<std::string>& crossPriorities,
                                                                   std::string_view key);

    /// label of the configuration, only logged
    std::string configSource = "local";
    int configVersion = 1;
    std::vector<CsAppConfig> appConfigs;
    std::vector<std::string> crossPriorities;
};
