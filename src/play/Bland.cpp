#include "play/Bland.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<const void*>& Owners() {
    static std::vector<const void*> owners;
    return owners;
}
} // namespace

void Bland::Awake() {
    instance = this;
    // Off until an overlay raises it.
    SetEnabled(false);
}
void Bland::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Bland::Raise(const void* owner) {
    auto& owners = Owners();
    if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    BlurRadius = 1;
    downSample = 3;
    iteration = 3;
    if (instance) instance->SetEnabled(true);
}

void Bland::Lower(const void* owner, std::function<void()> onLowered) {
    auto& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
    if (owners.empty()) {
        BlurRadius = 0;
        downSample = 0;
        iteration = 0;
        if (instance) instance->SetEnabled(false);
    }
    if (onLowered) onLowered();
}

bool Bland::Held() { return !Owners().empty(); }
