/*
 * Builds the tables that tie field names to the members of the two configuration records, one per
 * app and one for the whole configuration. Each table is built on the first call and shared by
 * later ones, so the returned reference stays valid.
 */
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"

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
