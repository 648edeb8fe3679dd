/*
 * Starts the social-network SDK when its switches are on and an app id is set, and passes login
 * requests on to it. Init copies the id and namespace from TzKey before it checks the id, so both
 * fields are filled even when the SDK stays down.
 */
#include "Technologies/TzFacebook/TzFacebook.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/packages/SocialSdk.h"
#include "platform/scene/Object.h"

bool TzFacebook::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzFacebook; }

void TzFacebook::Init() {
    if (!SwitchedOn()) return;
    m_facebookAppID = TzKey::FacebookAppID;
    m_appNamespace = TzKey::FacebookAppNamespace;
    if (m_facebookAppID.empty()) {
        eng::Log::Warning("[TzFacebook] Init: no app id is set; the SDK stays down");
        return;
    }
    eng::Log::Info("[TzFacebook] Init: app " + m_facebookAppID);
    // The completion callback holds a handle instead of this, so a plugin destroyed before the SDK
    // answers gives null from Get() and is skipped.
    eng::Handle<TzFacebook> self(this);
    eng::SocialSdk::Init(eng::SocialInitDef{.appId = m_facebookAppID,
                                            .clientToken = "",
                                            .logging = LogEnabled(),
                                            .locale = "en_US",
                                            .onInitComplete = [self] {
                                                if (TzFacebook* f = self.Get()) f->OnInitComplete();
                                            }});
    // Set as soon as SocialSdk::Init returns, not by onInitComplete; both early returns above
    // leave it false.
    m_isInit = true;
}

void TzFacebook::LoginWithReadPermission() { eng::SocialSdk::LogInWithReadPermissions(); }
void TzFacebook::LoginWithPublishPermission() { eng::SocialSdk::LogInWithPublishPermissions(); }

void TzFacebook::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzFacebook ]");
    b->AddButton("Read Login", [this] { LoginWithReadPermission(); });
    b->AddButton("Publish Login", [this] { LoginWithPublishPermission(); });
}
