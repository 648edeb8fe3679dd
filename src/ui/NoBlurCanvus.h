#pragma once
// The overlay canvas (home screen, map navigation, panels, map pass, revive
// panel). Kept to the interface the game shell and level play call until the
// overlay itself is built: each operation only logs that it was asked for.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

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
};
