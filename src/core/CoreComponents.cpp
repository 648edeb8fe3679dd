#include "core/CoreComponents.h"

#include "core/TzSplashAnimationEvents.h"

#include "core/GameMgr.h"
#include "core/TzRoot.h"

void RegisterCoreComponents(eng::ComponentRegistry& registry) {
    registry.Register<TzRoot>("TzRoot");
    registry.Register<GameMgr>("GameMgr");
    registry.Register<TzSplashAnimationEvents>("TzSplashAnimationEvents",
                                               [](TzSplashAnimationEvents& s, eng::FieldReader& f) {
                                                   f.Ref("TzSplash", s.TzSplash);
                                                   f.Ref("audioSource", s.audioSource);
                                                   f.Ref("animator", s.animator);
                                                   f.Read("SFX_click", s.SFX_click);
                                                   f.Read("SFX_explosion", s.SFX_explosion);
                                               });
}
