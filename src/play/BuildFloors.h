#pragma once
// Lays the floors of a level from its entry in the level table: the start
// floor and up to three more at the start of a try, then one per landing in
// a new cup. The builder rises 5.4 world units per floor it lays (twice for
// a two-floor-high floor) and each floor is created at its height.
// A floor the world has scrolled wholly below the screen, and whose cup has
// left the list, is switched off with its wind zone: passed floors would
// otherwise keep their steps, walks and colliders for the rest of the try.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

struct floorData;
struct levelData;
class CreateLevel;

class BuildFloors final : public eng::Behaviour {
public:
    /// One rise between floors, world units.
    static constexpr float kRise = 5.4f;

    static inline BuildFloors* instance = nullptr;
    static inline int nowFloorCount = 1;
    eng::Handle<eng::GameObject> SpecialText;
    eng::Handle<eng::GameObject> SpecialImage;
    eng::Handle<eng::GameObject> nowFloor;
    std::vector<eng::Handle<eng::GameObject>> cupList;
    std::vector<eng::Handle<eng::GameObject>> windZoneList;
    eng::Handle<eng::GameObject> DarkArea;
    std::vector<eng::Handle<eng::GameObject>> DarkAreaImage;
    int floorText = 0;
    bool nowWindIsLeft = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Routine BuildFirst();
    eng::Routine BuildFloor(int howManyFloor);

    /// Local x within the floor for p on the -100..100 scale, world units.
    static float CupX(float p, float cupWidthLayout);
    /// The missing-sides value 0..3 for a draw 0..99.
    static int FallValueForDraw(int r);
    /// The templates a try of `level` lays, in the order it first lays them
    /// (start floor, the floors, the top, the wind zones), for parsing ahead.
    static std::vector<std::string> TemplatesOf(const levelData& level, const CreateLevel& flow);
    /// Below this world y a floor's origin has all its parts off screen: the
    /// screen's lower edge less the tallest floor (two rises) and a margin.
    static float PassedBelowY();

private:
    eng::GameObject* Lay(const eng::TemplateRef& ref, int siblingIndex);
    void LayTop(int i);
    void LayBody(int i);
    void Track(eng::GameObject* laid);

    /// Floors and wind zones still on, in the order laid (lowest first).
    std::vector<eng::Handle<eng::GameObject>> m_onLaid;
};
