#pragma once
// The map screen's controller: the nine maps' scenery and backgrounds, the
// swipe between maps, the lock colours of the level buttons, and the opening
// and closing of a map. Which map comes next is the overlay canvas's choice
// (NoBlurCanvus::MapUp / MapDown); it calls OpenMap and CloseMap.
#include "platform/scene/Component.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/GameObject.h"

#include "platform/Math.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Image;
}

class LevelMenu final : public eng::Behaviour {
public:
    static inline LevelMenu* instance = nullptr;

    /// The resting state of one scenery object, recorded at start.
    struct MapObjOriginData {
        eng::Vec3 originScale{1, 1, 1};
        eng::Vec3 originRotation{0, 0, 0}; ///< world Euler angles, degrees
    };

    /// Background sprite per map (entries 3 and 7 unused: plain colours).
    std::array<std::string, 9> MapBgSprite;
    /// The two full-screen backgrounds, used in turn for the cross-fade.
    eng::Handle<eng::GameObject> Bg1, Bg2;
    /// Where each map's scenery objects live (map index 0..8); scenery is
    /// found by name under these roots.
    std::array<eng::Handle<eng::GameObject>, 9> SceneryRoot;
    /// Every scenery object of map 1..9 whose resting state is recorded and restored.
    std::vector<eng::Handle<eng::GameObject>> Map1_All, Map2_All, Map3_All, Map4_All, Map5_All, Map6_All, Map7_All,
        Map8_All, Map9_All;
    /// The recorded resting state of MapN_All, entry k for object k.
    std::vector<MapObjOriginData> MapDataList1, MapDataList2, MapDataList3, MapDataList4, MapDataList5, MapDataList6,
        MapDataList7, MapDataList8, MapDataList9;
    /// Local x of each cloud of map 8 at start.
    std::array<float, 9> CloudLocalPositionX{};
    /// The scale each cloud of map 8 pops to.
    std::array<float, 9> CloudLocalScale{0.45f, 1, 0.45f, 0.5f, 0.6f, 0.9f, 0.6f, 0.45f, 0.6f};
    /// Seconds of one scenery pop.
    float elasticTime = 0.75f;
    /// Base wait between scenery stages, seconds.
    float GapTime = 0.1f;
    /// Locked button face and locked boss label.
    eng::Color alphaWhite{1, 1, 1, 175.f / 255.f};
    /// Locked label of a normal level.
    eng::Color alphaGray{150.f / 255.f, 150.f / 255.f, 150.f / 255.f, 175.f / 255.f};
    /// Locked boss decorations.
    eng::Color alphaBlack{0, 0, 0, 175.f / 255.f};
    /// First and last point of the current swipe, screen pixels.
    eng::Vec3 fp{}, lp{};
    /// Swipe threshold, screen pixels (a tenth of the screen height).
    float dragDistance = 0;

    /// MapN_All and MapDataListN by map index 0..8 (out of range: an empty list).
    std::vector<eng::Handle<eng::GameObject>>& MapAll(int mapIndex);
    std::vector<MapObjOriginData>& MapDataList(int mapIndex);
    /// A scenery object of a map by its name (`Map2_Sun`); null when absent.
    eng::GameObject* Scenery(int mapIndex, std::string_view name) const;
    /// The elements of a scenery list (`Map8_Cloud`): the named object's children in order.
    std::vector<eng::GameObject*> SceneryList(int mapIndex, std::string_view name) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Records the resting scale and rotation of every scenery object, once.
    void getOriginalData();

    /// Colours one level button as playable or locked (its map's palette).
    void UnlockLevel(eng::GameObject* levelButton);
    void LockLevel(eng::GameObject* levelButton);
    /// Colours every level button of every map by GameDb.UnlockedLevel.
    void UnlockLevelAllCheck();

    /// Map entry: scenery open routine, buttons slide in. mapID 0..8.
    void OpenMap(int mapID);
    /// Map exit: scenery fades back to rest, buttons slide out (to the right
    /// when toLeft), background cross-fades, the root goes dark 0.3 s later.
    void CloseMap(int mapID, bool toLeft);
    /// Cross-fades the background to GameDb.targetMapID.
    void changeBg();
    /// Dresses a background image as map `mapID`'s at `alpha`.
    void DressBackground(eng::Image* image, int mapID, float alpha) const;

    void PlayMapAni(int mapID);
    void StopMapAni(int mapID);
    void restartAni(int mapId);

    /// The per-map scenery routines ("Map1OpenAni", "Map1Restart", "Map1Ani", ...)
    /// are registered by name; the map screen starts and stops them by that name.
    using SceneryRoutine = std::function<eng::Routine(LevelMenu&)>;
    static void RegisterSceneryRoutine(const std::string& name, SceneryRoutine make);
    /// Starts the named scenery routine on this object; false (and a log line)
    /// when none is registered under that name.
    bool StartSceneryRoutine(const std::string& name);

private:
    void DetectSwipe();
    /// The scenery at rest and in view, for maps whose routines are not registered.
    void ShowSceneryAtRest(int mapID);
    void SetRecorded(eng::GameObject* o, const MapObjOriginData& d);
    bool m_recorded = false;
    /// The finger whose press this controller saw begin while swipes were allowed; -1 none.
    int m_swipeFinger = -1;
    /// The pending deactivation of each closing map.
    std::array<eng::TweenHandle, 9> m_pendingClose{};
    /// The background fading in last.
    eng::Handle<eng::GameObject> m_currentBg;
};
