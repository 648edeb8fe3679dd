#pragma once
// The overlay canvas (home screen, map navigation, panels, map pass, revive
// panel). Kept to the interface the game shell and level play call until the
// overlay itself is built: each operation only logs that it was asked for.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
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

    void Awake() override;
    void OnDestroy() override;

    void OpenHome();
    void MapToUnlockMap();
    eng::Routine openJohnOrFB(int JohnID, int FBPostId);
    void closeJohnOrFB();
    eng::Routine MapPassAni();
    void MapUpAndUnlockNoShare();
    void LeftRightButtonIn();
    void LeftRightButtonOut();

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

    /// Hooks of neighbouring work: the level play's tick effect on a level
    /// button, and the map screen's slide from map n - 1 to map n. Unset, the
    /// tick only pops the button and the slide moves the map roots itself.
    static inline std::function<void(eng::GameObject* button, bool ifBoss)> createEffect;
    static inline std::function<void(int n)> SlideToMap;

private:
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
