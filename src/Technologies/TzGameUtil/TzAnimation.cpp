/*
 * Moves an object by a fresh random offset each frame around the position kept in shakeObjDic,
 * which Shake, StopShake and the routine share. Shake stores the entry and starts the routine; the
 * routine reads its base position from there and erases the entry when the time is up. StopShake
 * ends a shake early and restores the position itself.
 */
#include "Technologies/TzGameUtil/TzAnimation.h"

#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>

namespace {
uint32_t Key(const eng::GameObject* o) { return o->SlotIndex(); }
} // namespace

bool TzAnimation::IsShaking(const eng::GameObject* obj) const {
    auto it = obj ? shakeObjDic.find(Key(obj)) : shakeObjDic.end();
    // The key is only a slot index, so the handle must also lead to this very object; an entry
    // left by another holder of the slot does not count.
    return it != shakeObjDic.end() && it->second.obj.Get() == obj;
}

void TzAnimation::Shake(eng::GameObject* obj, float magnitude, float duration, bool isLockX) {
    if (!obj) return;
    // Without this the new shake would take the displaced position as its base, and the object
    // would drift with repeated calls.
    StopShake(obj);
    ShakeObj s;
    s.obj = eng::Handle<eng::GameObject>(obj);
    s.position = obj->transform.position();
    // Stored before the routine starts, because the routine quits when it finds no entry.
    shakeObjDic[Key(obj)] = s;
    shakeObjDic[Key(obj)].ShakeRoutine = StartRoutine(ShakeRoutine(s.obj, magnitude, duration, isLockX));
}

void TzAnimation::StopShake(eng::GameObject* obj) {
    if (!IsShaking(obj)) return;
    // A copy, since the erase destroys the entry while its routine handle and position are still
    // needed.
    ShakeObj s = shakeObjDic[Key(obj)];
    shakeObjDic.erase(Key(obj));
    StopRoutine(s.ShakeRoutine);
    obj->transform.SetPosition(s.position);
}

eng::Routine TzAnimation::ShakeRoutine(eng::Handle<eng::GameObject> obj, float magnitude, float duration,
                                       bool isLockX) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += eng::Time::deltaTime();
        float p = duration > 0 ? elapsed / duration : 1;
        // Full strength for the first three quarters, then a straight fall to zero: p = 0.9 gives
        // 4 * 0.9 - 3 = 0.6, so the damper is 0.4.
        float damper = 1 - std::clamp(4 * p - 3, 0.f, 1.f);
        float r1 = eng::Random::Range(0.f, 1.f);
        float r2 = eng::Random::Range(0.f, 1.f);
        float x = isLockX ? 0 : (2 * r1 - 1) * magnitude * damper;
        float y = (2 * r2 - 1) * magnitude * damper;
        eng::GameObject* o = obj.Get();
        if (!o) break;
        auto it = shakeObjDic.find(Key(o));
        if (it == shakeObjDic.end()) co_return;
        o->transform.SetPosition(it->second.position + eng::Vec3{x, y, 0});
        co_await eng::NextFrame();
    }
    if (eng::GameObject* o = obj.Get()) {
        auto it = shakeObjDic.find(Key(o));
        if (it != shakeObjDic.end()) {
            o->transform.SetPosition(it->second.position);
            shakeObjDic.erase(it);
        }
    } else {
        // The dead object can no longer give its slot, so the entries are swept for handles that
        // lead nowhere.
        for (auto it = shakeObjDic.begin(); it != shakeObjDic.end();)
            it = it->second.obj ? std::next(it) : shakeObjDic.erase(it);
    }
}
