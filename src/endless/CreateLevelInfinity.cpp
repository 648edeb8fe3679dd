#include "endless/CreateLevelInfinity.h"

#include "platform/Log.h"

void CreateLevelInfinity::Awake() { instance = this; }
void CreateLevelInfinity::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void CreateLevelInfinity::RestartLevel() {
    eng::Log::Info("[CreateLevelInfinity] RestartLevel (endless mode not built yet)");
}
