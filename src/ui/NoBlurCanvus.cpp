#include "ui/NoBlurCanvus.h"

#include "platform/Log.h"

namespace {
void Asked(const char* op) { eng::Log::Info(std::string("[NoBlurCanvus] ") + op + " (overlay not built yet)"); }
} // namespace

void NoBlurCanvus::Awake() { instance = this; }
void NoBlurCanvus::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NoBlurCanvus::OpenHome() { Asked("OpenHome"); }
void NoBlurCanvus::MapToUnlockMap() { Asked("MapToUnlockMap"); }
void NoBlurCanvus::LeftRightButtonIn() { Asked("LeftRightButtonIn"); }
void NoBlurCanvus::LeftRightButtonOut() { Asked("LeftRightButtonOut"); }
