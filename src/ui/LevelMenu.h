#pragma once
// The map screen's level controller, kept to the calls of the level flow
// until the map screen is built: each only logs.
#include "platform/scene/Component.h"
#include "platform/anim/Routine.h"
#include "platform/scene/GameObject.h"

#include "platform/Math.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LevelMenu final : public eng::Behaviour {
public:
    static inline LevelMenu* instance = nullptr;

    /// The resting state of one scenery object, recorded at start.
    struct MapObjOriginData {
        eng::Vec3 originScale{1, 1, 1};
        eng::Vec3 originRotation{0, 0, 0}; ///< world Euler angles, degrees
    };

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

    /// MapN_All and MapDataListN by map index 0..8 (out of range: an empty list).
    std::vector<eng::Handle<eng::GameObject>>& MapAll(int mapIndex);
    std::vector<MapObjOriginData>& MapDataList(int mapIndex);
    /// A scenery object of a map by its name (`Map2_Sun`); null when absent.
    eng::GameObject* Scenery(int mapIndex, std::string_view name) const;
    /// The elements of a scenery list (`Map8_Cloud`): the named object's children in order.
    std::vector<eng::GameObject*> SceneryList(int mapIndex, std::string_view name) const;

    void Awake() override;
    void OnDestroy() override;

    void StopMapAni(int mapID);
    void restartAni(int mapId);
    void UnlockLevel(eng::GameObject* levelButton);

    /// The per-map scenery routines ("Map1OpenAni", "Map1Restart", "Map1Ani", ...)
    /// are registered by name; the map screen starts and stops them by that name.
    using SceneryRoutine = std::function<eng::Routine(LevelMenu&)>;
    static void RegisterSceneryRoutine(const std::string& name, SceneryRoutine make);
    /// Starts the named scenery routine on this object; false (and a log line)
    /// when none is registered under that name.
    bool StartSceneryRoutine(const std::string& name);
};
