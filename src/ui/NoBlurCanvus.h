#pragma once
// The overlay canvas, kept sharp over the blurred game view: the home screen
// with its intro, the way to the map and back, the change between maps with
// the arrows, the locked-map overlay and the map title (NoBlurCanvus*.cpp),
// the panels, the map pass and the revive panel's objects.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class GameDb;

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
    /// The endless-mode button over the tap text (docs/endless.md); it comes
    /// and goes with the tap text.
    eng::Handle<eng::GameObject> EndlessButton;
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
    /// World y where EndlessButton rests, and where it leaves to. It stands
    /// above the tap text: below it, the bottom banner (1.6 units, every
    /// aspect) would cover it once loaded.
    static constexpr float kEndlessButtonRestY = -5.9f;
    static constexpr float kEndlessButtonGoneY = 16.5f;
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
    /// A first run's records: the per-level statistics and the endless test groups.
    static void StartRecords(GameDb& db);
    /// After the records were reset in the running game: the map, the level
    /// buttons and the cocktail badges show the fresh ones (NoBlurCanvusReset.cpp).
    void ShowFreshRecords();
    eng::Routine TapTextAni();
    void CloseHome();
    void OpenHome();
    eng::Routine CloseHomeAni();
    eng::Routine OpenHomeAni();
    /// The endless button: the home screen goes as for the map, then the hub
    /// view enters endless mode (GameScene::EnterEndless).
    void OpenEndless();
    eng::Routine OpenEndlessAni();
    /// Back from an endless run: the home screen opens over the map as after
    /// start-up (status Home, title, tap text, blur).
    void ReturnHome();
    /// The endless button slides away with the tap text and is switched off.
    void HideEndlessButton();
    /// The title parts go up, the tap text and the endless button away (then off).
    void HomeTextsAway();
    /// The home screen's option button.
    void OpenOptionBoard();

    void MapUp();
    void MapDown();
    void MapToUnlockMap();
    eng::Routine InAnimation(eng::GameObject* Map);
    eng::Routine OutAnimation(eng::GameObject* Map);
    void MapButtonReset(eng::GameObject* map);
    /// The level flow's fade and banner panels take map `mapIndex`'s colour, clear.
    static void RecolourVeils(int mapIndex);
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
    // Panels and the map-pass postcard
    // (NoBlurCanvusPanels.cpp, NoBlurCanvusPostcard.cpp; bound by the
    // NoBlurCanvusParts component on the root of each overlay's template)
public:
    /// Type of the panel last opened, 0..4.
    int nowJohnType = 0;
    eng::Handle<eng::GameObject> JohnGroup;
    eng::Handle<eng::GameObject> JohnBoard;
    eng::Handle<eng::GameObject> JohnText;
    eng::Handle<eng::GameObject> CloseJohnButton;
    /// [0] JOHN's welcome, [1] JOHN with the first cocktail, [3] the figure of rate-us and social.
    std::vector<eng::Handle<eng::GameObject>> John;
    eng::Handle<eng::GameObject> FakeFloor;
    eng::Handle<eng::GameObject> RateUsButton;
    eng::Handle<eng::GameObject> RateUsText;
    eng::Handle<eng::GameObject> FBGroup;
    eng::Handle<eng::GameObject> FBTitleText;
    eng::Handle<eng::GameObject> FBText;
    eng::Handle<eng::GameObject> FBPageButton;
    eng::Handle<eng::GameObject> FBButton;
    eng::Handle<eng::GameObject> FBButtonBG;
    eng::Handle<eng::GameObject> FBButtonFloor;
    /// One cocktail picture per map, index FBPostId - 1.
    std::vector<eng::Handle<eng::GameObject>> FBCocktailImage;
    eng::Handle<eng::GameObject> FBCloseButton;

    eng::Handle<eng::GameObject> PostCard;
    /// One postcard sprite per map, index GameDb::targetMapID.
    std::vector<std::string> PostCardSprite;
    /// [0] shown and popped; [0..2] take the map's palette entries 6, 7, 8.
    std::vector<eng::Handle<eng::GameObject>> Banner;
    eng::Handle<eng::GameObject> ShareText;
    eng::Handle<eng::GameObject> ShareButton;
    eng::Handle<eng::GameObject> ShareCloseButton;

    /// The social page's and cocktail post's button.
    void FB();
    /// Always the maker's social page; works while input is locked.
    void FBPage();
    eng::Routine RateUsButtonAni();
    eng::Routine FBPageButtonAni();
    eng::Routine FBButtonAni();

    /// Writes the postcard PNG into the data folder and hands it to the share sheet.
    void Share();
    eng::Routine NoShareAndUnlockMap();
    eng::Routine ShareButtonAni();
    /// The postcard waits for the player (share, close and back key live).
    bool PostCardWaiting() const { return m_postCardWaiting; }

    /// The shared message and the product's own link (host from the settings).
    static constexpr const char* ShareMessage = "Share it with your friends :)";
    static std::string ShareLink();
    /// The postcard file in the data folder.
    static constexpr const char* PostCardFile = "/Screenshot.png";

private:
    static void PlayClick();
    /// The common end of a map change onto map `t`; `arrived` runs when map t
    /// has slid to x 0.
    void FinishMapChange(int t, int closing, bool toLeft, std::function<void()> arrived = {});
    void MoveArrow(int side, bool in);
    /// Rest places taken at creation, so transitions go to the same places however quick.
    std::vector<float> m_titleHiddenY;
    float m_mapUIHomeY = 0;
    /// Owners of the blur and of the dimmers: the home screen (its tint) and
    /// the locked-map overlay (the shared dimmer) hold them apart.
    int m_homeBlur = 0, m_lockBlur = 0;
    /// Owner tokens of the dimmer and the blur, one per overlay.
    const void* PanelOwner() const { return &nowJohnType; }
    const void* PostCardOwner() const { return &PostCard; }
    eng::Routine PanelRoutine(int JohnID, int FBPostId);
    eng::Routine Pulse(eng::GameObject* button, eng::GameObject* label);
    void Undim(const void* owner, std::function<void()> ending);
    void EndOnMap(bool arrowsIn);
    void GoOnToNextLevel();
    void OpenLink(const std::string& url);
    void SlideToNextMap(int n);
    bool m_panelOpen = false;
    bool m_postCardWaiting = false;
    bool m_postCardClosing = false;
};
