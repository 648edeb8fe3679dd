#pragma once
// The desktop stand-in of the social-network SDK: initialise with an app id,
// and the two logins, which are reported and do not open any page. Reports go
// through PackageUplink ("/packages/social").
#include <functional>
#include <string>

namespace eng {

struct SocialInitDef {
    std::string appId;
    /// empty: none
    std::string clientToken;
    /// the SDK's own logging
    bool logging = false;
    std::string locale = "en_US";
    /// run once the SDK is ready (at once on the desktop)
    std::function<void()> onInitComplete;
};

class SocialSdk {
public:
    static void Init(const SocialInitDef& def);
    static bool IsInitialized();
    static const SocialInitDef& Current();
    static void LogInWithReadPermissions();
    static void LogInWithPublishPermissions();
    static void Reset();
};

} // namespace eng
