/*
 * Builds the settings objects and sends start and crash reports as form fields through
 * PackageUplink. The initialised flag is only a record: TestCrash reports whether or not
 * Initialize has run.
 */
#include "platform/packages/CrashReportPackage.h"

#include "platform/packages/PackageUplink.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
bool s_initialized = false;
}

// The copy is built from scratch in the parent's world, and that world owns the new objects'
// creation.
GameObject* CrashReportPackage::InstantiateSettings(GameObject& parent) {
    World* world = parent.world();
    GameObject* copy = world->CreateObject(std::string(SettingsName) + "(Clone)", &parent);
    world->CreateObject("CrashReportInit", copy);
    world->CreateObject("CrashReportRunner", copy);
    return copy;
}

void CrashReportPackage::Initialize() {
    s_initialized = true;
    PackageUplink::Send("/packages/crash", {{"kind", "start"}});
}

bool CrashReportPackage::IsInitialized() { return s_initialized; }

void CrashReportPackage::TestCrash() {
    PackageUplink::Send("/packages/crash", {{"kind", "crash"}, {"name", "test crash"}});
}

// Sends nothing; a later Initialize reports a start again.
void CrashReportPackage::Reset() { s_initialized = false; }

} // namespace eng
