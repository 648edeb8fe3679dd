/*
 * Places the crash-report package's settings object under the plugin's object, renames it,
 * completes its first two children and only then starts the package. The debug section offers the
 * same start again and the package's test crash.
 */
#include "Technologies/TzCrashlytics/TzCrashlytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/packages/CrashReportPackage.h"
#include "platform/packages/CrashReportStartup.h"
#include "platform/scene/GameObject.h"

bool TzCrashlytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCrashlytics; }

void TzCrashlytics::Init() {
    eng::Log::Info("[TzCrashlytics] Init: starting the crash-report package");
    eng::GameObject* settings = eng::CrashReportPackage::InstantiateSettings(*gameObject());
    std::string name = settings->name;
    // Turns "Name(Clone)" into "~Name"; 7 is the length of "(Clone)", and a name without it only
    // gains the "~".
    if (size_t at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    settings->name = "~" + name;
    const auto& children = settings->Children();
    // The first child gets stage 1 and the second stage 2, as far as they exist; a child that
    // already has a component of its stage gets no second one.
    for (int stage = 1; stage <= 2 && stage <= static_cast<int>(children.size()); ++stage) {
        eng::GameObject* child = children[stage - 1];
        bool has = false;
        for (auto* c : child->GetComponents<eng::CrashReportStartup>()) has = has || c->stage == stage;
        if (!has) child->AddComponent<eng::CrashReportStartup>(stage);
    }
    eng::CrashReportPackage::Initialize();
    m_isInit = true;
}

void TzCrashlytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCrashlytics ]");
    b->AddSpacing();
    b->AddButton("Init Crashlytics", [] { eng::CrashReportPackage::Initialize(); });
    b->AddButton("Test Crash", [] { eng::CrashReportPackage::TestCrash(); });
}
