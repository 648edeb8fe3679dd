/*
 * Stores the app's definition at Init and reports activation and login requests through
 * PackageUplink. Logins take their app id from the stored definition, so Init has to come first.
 */
#include "platform/packages/SocialSdk.h"

#include "platform/Log.h"
#include "platform/packages/PackageUplink.h"

namespace eng {
namespace {
bool s_initialized = false;
SocialInitDef s_def;
} // namespace

void SocialSdk::Init(const SocialInitDef& def) {
    // Stored before the callback below, which runs inside Init and can already use IsInitialized,
    // Current and the logins.
    s_def = def;
    s_initialized = true;
    if (def.logging) Log::Info("[SocialSdk] initialised for app " + def.appId + ", locale " + def.locale);
    PackageUplink::Send("/packages/social", {{"kind", "activate"}, {"app_id", def.appId}, {"locale", def.locale}});
    if (def.onInitComplete) def.onInitComplete();
}

bool SocialSdk::IsInitialized() { return s_initialized; }
// Returns a reference to the shared definition, so its contents change with the next Init or
// Reset.
const SocialInitDef& SocialSdk::Current() { return s_def; }

void SocialSdk::LogInWithReadPermissions() {
    PackageUplink::Send("/packages/social", {{"kind", "login"}, {"app_id", s_def.appId}, {"permissions", "read"}});
}
void SocialSdk::LogInWithPublishPermissions() {
    PackageUplink::Send("/packages/social", {{"kind", "login"}, {"app_id", s_def.appId}, {"permissions", "publish"}});
}

void SocialSdk::Reset() {
    s_initialized = false;
    s_def = {};
}

} // namespace eng
