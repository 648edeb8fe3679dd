#include "ui/NoBlurCanvus.h"

#include "platform/Log.h"

namespace {
void Asked(const char* op) { eng::Log::Info(std::string("[NoBlurCanvus] ") + op + " (overlay not built yet)"); }
} // namespace

void NoBlurCanvus::OnDestroy() {
    if (instance == this) instance = nullptr;
}

eng::Routine NoBlurCanvus::openJohnOrFB(int JohnID, int FBPostId) {
    Asked("openJohnOrFB");
    (void)JohnID;
    FBButtonID = FBPostId;
    co_return;
}
void NoBlurCanvus::closeJohnOrFB() { Asked("closeJohnOrFB"); }
eng::Routine NoBlurCanvus::MapPassAni() {
    Asked("MapPassAni");
    co_return;
}
void NoBlurCanvus::MapUpAndUnlockNoShare() { Asked("MapUpAndUnlockNoShare"); }
