#pragma once
// The overlay canvas, kept sharp over the blurred game view: the home screen
// with its intro, the way to the map and back, the change between maps with
// the arrows, the locked-map overlay and the map title (NoBlurCanvus*.cpp),
// the panels, the map pass and the revive panel's objects.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <span>
#include <vector>

class NoBlurCanvus final : public eng::Behaviour {
public:
    static inline NoBlurCanvus* instance = nullptr;

    eng::Handle<eng::GameObject> MainCamera;
    int FBButtonID = 0;
    eng::Handle<eng::GameObject> ReviveGroup;
    eng::Handle<eng::GameObject> ReviveText;
    eng::Handle<eng::GameObject> ReviveBeer;
    std::vector<eng::Handle<eng::GameObject>> ReviveBeerPart;
    eng::Handle<eng::GameObject> ReviveButton;
    eng::Handle<eng::GameObject> NoReviveButton;
    eng::Handle<eng::GameObject> BlandBoard;

    // ---- Home screen and map navigation -------------------------------------
    /// The pulsing tap-to-start text (its first text in the subtree pulses).
    eng::Handle<eng::GameObject> TapText;
    /// The three parts of the title, each authored 13 units above where it rests.
    std::vector<eng::Handle<eng::GameObject>> TitleText;
    /// The home screen's tinted panel over the map.
    eng::Handle<eng::GameObject> BlandButton;
    /// The map arrows: [0] previous map, [1] next map.
    std::vector<eng::Handle<eng::GameObject>> LeftRightButton;
    /// The locked-map overlay's lock picture and the map title.
    eng::Handle<eng::GameObject> BlockLock;
    eng::Handle<eng::GameObject> BlockText;
    /// Seconds of a map's slide to x 0 on a map change.
    float changeSpeed = 0.3f;

    /// World y where TapText rests while shown, and where it leaves to.
    static constexpr float kTapTextRestY = -8.11f;
    static constexpr float kTapTextGoneY = 18;
    /// World units between a title part's hidden and resting places.
    static constexpr float kTitleDrop = 13;
    /// Layout units the map interface sits higher on the home screen.
    static constexpr float kMapUIHomeRise = 200;
    /// World y of the map title over a locked map and as a pop-up.
    static constexpr float kBlockTextLockedY = 0;
    static constexpr float kBlockTextPopY = 1.67f;

    void Awake() override;
    void OnDestroy() override;

    eng::Routine StartAni();
    void chooseBeginMap(int mapID);
    eng::Routine TapTextAni();
    void CloseHome();
    void OpenHome();
    eng::Routine CloseHomeAni();
    eng::Routine OpenHomeAni();
    /// The home screen's option button.
    void OpenOptionBoard();

    void MapUp();
    void MapDown();
    void MapToUnlockMap();
    eng::Routine InAnimation(eng::GameObject* Map);
    eng::Routine OutAnimation(eng::GameObject* Map);
    void MapButtonReset(eng::GameObject* map);
    void LeftRightButtonIn();
    void LeftRightButtonOut();
    void LeftRightButtonCheck();

    eng::Routine LockMap();
    eng::Routine unLockMap();
    eng::Routine changeMapText();

    /// The map that holds level `unlockedLevel` by the map cut (the first map
    /// whose boss level is at or past it); levels past the cut give the last map.
    static int BeginMap(int unlockedLevel, std::span<const int> bossPlace);
    /// World x of an arrow slid in or out, for the screen width in layout units.
    static float ArrowInX(int side, float screenAspect);
    static float ArrowOutX(int side, float screenAspect);

    eng::Routine openJohnOrFB(int JohnID, int FBPostId);
    void closeJohnOrFB();
    eng::Routine MapPassAni();
    void MapUpAndUnlockNoShare();

private:
    static void PlayClick();
    void FinishMapChange(int t, int closing, bool toLeft);
    void MoveArrow(int side, bool in);
    /// Rest places taken at creation, so transitions go to the same places however quick.
    std::vector<float> m_titleHiddenY;
    float m_mapUIHomeY = 0;
    /// Blur owners: the home screen and the locked-map overlay hold it apart.
    int m_homeBlur = 0, m_lockBlur = 0;
};
