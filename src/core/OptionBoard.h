#pragma once
// The options board: it slides down over the map or a running level with the
// camera blur behind it, and offers the effects and music mutes, a credits
// panel that scrolls by itself, the maker's social page and a rate-us button.
// Every handler does nothing while the input lock GameScene::changing is set;
// the board's own transitions set the lock while they run. Closing gives back
// the screen state it was opened from: home, the map (locked or not) or a level.
//
// Positions are world y of the moved objects (the overlay canvas puts its
// centre at the world origin, 100 layout units a world unit).
#include "Technologies/RemoteConfig.h"
#include "core/GameScene.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>
#include <functional>

class OptionBoard final : public eng::Behaviour {
public:
    static inline OptionBoard* instance = nullptr;
    /// World y of the board, closed (off the top) and open.
    static constexpr float kClosedY = 14.36f;
    static constexpr float kOpenY = 8.26f;
    /// How far the map interface rises while the credits show, world units.
    static constexpr float kMapUiRise = 2.f;
    /// Credits scroll time, seconds.
    static constexpr float kCreditsScroll = 20.f;
    /// Setting that names the maker's social page (shared with the overlay's panels).
    static constexpr const char* kSocialUrlSetting = "links.socialPage";
    static constexpr const char* kSocialUrlDefault = RemoteConfig::DefaultSocialPage;

    eng::Handle<eng::GameObject> TheBoard;
    eng::Handle<eng::GameObject> OptionBlockItem;
    /// [0] shown while effects sound, [1] while they are muted.
    std::vector<eng::Handle<eng::GameObject>> MuteButton;
    /// [0] shown while music sounds, [1] while it is muted.
    std::vector<eng::Handle<eng::GameObject>> MusicMuteButton;
    eng::Handle<eng::GameObject> RateUsButton;
    /// The credits: a scroll view with an image.
    eng::Handle<eng::GameObject> CreditsPanel;

    /// The rating prompt; unset, RateUs only counts and logs.
    static inline std::function<void()> ShowRateUs;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenBoard();
    void CloseBoard();
    void OpenCredit();
    void CloseCredit();
    void Mute();
    void UnMute();
    void MusicMute();
    void MusicUnMute();
    void FB();
    void RateUs();

    /// GameScene::inMap when the board opened.
    bool OpenedInMap() const { return m_inMapAtOpen; }
    /// The screen state the board was opened from, which closing restores.
    GameScene::StayInScene OpenedFrom() const { return m_statusAtOpen; }

private:
    eng::Routine OpenAni();
    eng::Routine CloseAni();
    void BindButtons();
    static void Click();
    eng::GameObject* CurrentMap() const;
    GameScene::StayInScene StatusOnClose() const;

    bool m_inMapAtOpen = false;
    GameScene::StayInScene m_statusAtOpen = GameScene::StayInScene::Game;
    float m_mapUiRestY = 0;
};
