#include "Technologies/TzCrossSell/TzCrossSellConfig.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::vector<std::string> SplitCsList(std::string_view s, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == at) {
            parts.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

const ModelFieldTable<CsAppConfig>& CsAppConfig::Fields() {
    using R = CsAppConfig;
    // The name string and the member pointer are independent: renaming a member leaves the field
    // name as it was.
    static const auto t = ModelFieldTable<R>()
        .Add("sku", &R::sku)
        .Add("appTitle", &R::appTitle)
        .Add("shortAppTitle", &R::shortAppTitle)
        .Add("itunesAppId", &R::itunesAppId)
        .Add("androidPackage", &R::androidPackage)
        .Add("deepLinkScheme", &R::deepLinkScheme)
        .Add("deepLinkSchemeIOS9Index", &R::deepLinkSchemeIOS9Index)
        .Add("rotationLimit", &R::rotationLimit)
        .Add("fullAdPortraitUrl", &R::fullAdPortraitUrl)
        .Add("fullAdPortraitHash", &R::fullAdPortraitHash)
        .Add("fullAdLandscapeUrl", &R::fullAdLandscapeUrl)
        .Add("fullAdLandscapeHash", &R::fullAdLandscapeHash);
    return t;
}

const ModelFieldTable<TzCrossSellConfig>& TzCrossSellConfig::Fields() {
    using R = TzCrossSellConfig;
    static const auto t = ModelFieldTable<R>()
        .Add("configSource", &R::configSource)
        .Add("configVersion", &R::configVersion)
        .Add("appConfigs", &R::appConfigs)
        .Add("crossPriorities", &R::crossPriorities);
    return t;
}

TzCrossSellConfig TzCrossSellConfig::FromXml(std::string_view xml) {
    TzCrossSellConfig read = ModelFromXmlText<TzCrossSellConfig>(std::string(xml));
    if (read.appConfigs.size() > MaxApps) {
        eng::Log::Warning("[TzCrossSell] the configuration lists " + std::to_string(read.appConfigs.size()) +
                          " apps; the first " + std::to_string(MaxApps) + " are taken");
        read.appConfigs.resize(MaxApps);
    }
    return read;
}

std::optional<std::vector<std::string>> TzCrossSellConfig::PriorityListFor(const std::vector<std::string>& crossPriorities,
                                                                           std::string_view key) {
    std::optional<std::string> own, wildcard;
    for (const std::string& entry : crossPriorities) {
        std::string packed;
        for (char c : entry)
            if (c != ' ') packed += c;
        std::vector<std::string> parts = SplitCsList(packed, ':');
        if (parts.size() != 2) continue;
        std::string k = Trim(parts[0]);
        std::string list = Trim(parts[1]);
        if (EqualsIgnoreCase(k, "*")) wildcard = list;
        if (EqualsIgnoreCase(k, key)) own = list;
    }
    const std::optional<std::string>& chosen = own ? own : wildcard;
    if (!chosen) return std::nullopt;
    std::vector<std::string> skus;
    for (const std::string& piece : SplitCsList(*chosen, ',')) skus.push_back(Trim(piece));
    return skus;
}

