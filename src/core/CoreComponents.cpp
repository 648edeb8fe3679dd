/*
 * Ties each behaviour class to the name it is registered under and to a function that fills its
 * fields from a FieldReader. Ref is used for links to other objects and components, Read for plain
 * values such as clip names and times. The long binders are functions of their own, the short ones
 * are lambdas inside RegisterCoreComponents. The key texts are separate from the C++ names, so
 * renaming a member does not rename its key.
 */
#include "core/CoreComponents.h"

#include "core/Audios.h"
#include "core/TzSplashAnimationEvents.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "core/GameSceneButton.h"
#include "core/HomeScene.h"
#include "core/OptionBoard.h"
#include "core/Scenes.h"
#include "core/TzRoot.h"

namespace {
// Links only, no plain values. Each key is spelled like its member, so a new field needs both a
// member in GameScene and a line here; without the line the reader never fills it.
void BindGameScene(GameScene& c, eng::FieldReader& f) {
    f.Ref("m_canvas", c.m_canvas);
    f.Ref("gameCanvas", c.gameCanvas);
    f.Ref("maps", c.maps);
    f.Ref("BGPanel", c.BGPanel);
    f.Ref("CreateLevelPoint", c.CreateLevelPoint);
    f.Ref("CreateEndlessPoint", c.CreateEndlessPoint);
    f.Ref("FadeImage", c.FadeImage);
    f.Ref("TopLevelText", c.TopLevelText);
    f.Ref("TopTryText", c.TopTryText);
    f.Ref("HomeSceneBlockImage", c.HomeSceneBlockImage);
    f.Ref("UIObjects", c.UIObjects);
    f.Ref("ExtraLifeEmptyHeart", c.ExtraLifeEmptyHeart);
    f.Ref("ExtraLifeHeart", c.ExtraLifeHeart);
    f.Ref("ExtraLifeCircle", c.ExtraLifeCircle);
    f.Ref("ExtraLifeCircleRainbow", c.ExtraLifeCircleRainbow);
    f.Ref("NewHighText", c.NewHighText);
    f.Ref("NewHighLight", c.NewHighLight);
    f.Ref("HeartGroup", c.HeartGroup);
    f.Ref("ExtraLifeLittleHeart", c.ExtraLifeLittleHeart);
    f.Ref("ShootButton", c.ShootButton);
    f.Ref("LevelMenuBoard", c.LevelMenuBoard);
    f.Ref("MapUIGroup", c.MapUIGroup);
    f.Ref("ButtonGroup", c.ButtonGroup);
    f.Ref("IconImage", c.IconImage);
    f.Ref("IconShadow", c.IconShadow);
    f.Ref("LevelUIGroup", c.LevelUIGroup);
    f.Ref("BossLevelUIGroup", c.BossLevelUIGroup);
    f.Ref("BossBannerObj", c.BossBannerObj);
    f.Ref("LiqueurRedDot", c.LiqueurRedDot);
    f.Ref("LiqueurRedDotText", c.LiqueurRedDotText);
    f.Ref("CheatButtonGroup", c.CheatButtonGroup);
    f.Ref("LevelButtonGroup", c.LevelButtonGroup);
}

void BindAudios(Audios& a, eng::FieldReader& f) {
    // Each entry pairs a key with the address of the field it fills, so {"Pass", &a.Pass} becomes
    // f.Read("Pass", a.Pass). The first entry is spelled std::pair because it fixes the element
    // type, from which the other braced entries are built. The pointers are into a, which outlives
    // the loop.
    for (auto [key, field] : {std::pair{"MapBGM", &a.MapBGM}, {"BossBGM", &a.BossBGM}, {"LevelBGM", &a.LevelBGM},
                              {"Pass", &a.Pass}, {"Punch", &a.Punch}, {"Score", &a.Score}, {"Shoot", &a.Shoot},
                              {"Fail", &a.Fail}, {"TouchFloor", &a.TouchFloor}, {"Liqueur", &a.Liqueur},
                              {"Ding", &a.Ding}, {"BubbleBreak", &a.BubbleBreak}, {"Rocket", &a.Rocket},
                              {"RocketReady", &a.RocketReady}, {"Balloon", &a.Balloon}, {"Revive", &a.Revive},
                              {"Tick", &a.Tick}, {"Snap", &a.Snap}, {"ButtonClick", &a.ButtonClick}})
        f.Read(key, *field);
    f.Read("Ice", a.Ice);
    // Checked after the read, so it judges the list as it stands once the data is in: six clips
    // report the error, seven or more pass. The minimum matches the seven knocks the game draws
    // from.
    if (a.Ice.size() < 7) f.Error("Audios.Ice needs at least 7 clips");
}
} // namespace

// The first text of each call is the name the registry knows the class by. The binders capture
// nothing and work only on the component and reader they are given, so one binder serves any
// number of components of its type.
void RegisterCoreComponents(eng::ComponentRegistry& registry) {
    // Registered without a binder, so it takes no fields from a reader.
    registry.Register<TzRoot>("TzRoot");
    // Links the manager to the audio pool, the scenes object and the two views. The members Audios
    // and Scenes have the same names as their classes.
    registry.Register<GameMgr>("GameMgr", [](GameMgr& m, eng::FieldReader& f) {
        f.Ref("Audios", m.Audios);
        f.Ref("Scenes", m.Scenes);
        f.Ref("TheHomeScene", m.TheHomeScene);
        f.Ref("TheGameScene", m.TheGameScene);
    });
    registry.Register<GameScene>("GameScene", BindGameScene);
    registry.Register<Audios>("Audios", BindAudios);
    registry.Register<OptionBoard>("OptionBoard", [](OptionBoard& c, eng::FieldReader& f) {
        f.Ref("TheBoard", c.TheBoard);
        f.Ref("OptionBlockItem", c.OptionBlockItem);
        f.Ref("MuteButton", c.MuteButton);
        f.Ref("MusicMuteButton", c.MusicMuteButton);
        f.Ref("RateUsButton", c.RateUsButton);
        f.Ref("CreditsPanel", c.CreditsPanel);
    });
    registry.Register<HomeScene>("HomeScene", [](HomeScene& h, eng::FieldReader& f) {
        f.Ref("m_canvas", h.m_canvas);
        f.Ref("ColorObj", h.ColorObj);
        f.Ref("TapText", h.TapText);
        f.Ref("TitleText", h.TitleText);
        f.Ref("World", h.World);
        f.Ref("Liqueur", h.Liqueur);
        f.Ref("Item", h.Item);
        // A plain value among links, hence Read and not Ref.
        f.Read("colorFlowTime", h.colorFlowTime);
    });
    registry.Register<Scenes>("Scenes", [](Scenes& s, eng::FieldReader& f) { f.Ref("HomeCamera", s.HomeCamera); });
    // Its only field is the value "call"; the button is bound to no other object here.
    registry.Register<GameSceneButton>("GameSceneButton",
                                       [](GameSceneButton& b, eng::FieldReader& f) { f.Read("call", b.call); });
    registry.Register<TzSplashAnimationEvents>("TzSplashAnimationEvents",
                                               [](TzSplashAnimationEvents& s, eng::FieldReader& f) {
                                                   f.Ref("TzSplash", s.TzSplash);
                                                   f.Ref("audioSource", s.audioSource);
                                                   f.Ref("animator", s.animator);
                                                   // The two SFX_ fields are read as values, unlike the
                                                   // three links above them.
                                                   f.Read("SFX_click", s.SFX_click);
                                                   f.Read("SFX_explosion", s.SFX_explosion);
                                               });
}
