#pragma once
// Jiggles scene objects around where they stood, for a while.
#include "Technologies/Singleton.h"
#include "platform/anim/Routine.h"

#include <map>

class TzAnimation final : public Singleton<TzAnimation> {
public:
    static constexpr const char* ClassName = "TzAnimation";

    struct ShakeObj {
        eng::Handle<eng::GameObject> obj;
        eng::Vec3 position;            ///< world position when the shake began
        eng::RoutineHandle ShakeRoutine;
    };

    /// Restores any running shake of obj, then shakes it from where it stands.
    void Shake(eng::GameObject* obj, float magnitude, float duration, bool isLockX);
    /// Puts a shaken object back and forgets it.
    void StopShake(eng::GameObject* obj);
    bool IsShaking(const eng::GameObject* obj) const;

    std::map<uint32_t, ShakeObj> shakeObjDic; ///< by the object's slot

private:
    eng::Routine ShakeRoutine(eng::Handle<eng::GameObject> obj, float magnitude, float duration, bool isLockX);
};
