#pragma once
// Sits on the root of each overlay template placed under the NoBlurCanvus
// (the panels, the postcard, the collection) and binds that template's
// objects into the canvas's fields, so each overlay keeps its layout in its
// own file. Its Awake hands the collection's badges to the hub view when the
// hub view's scene data names none.
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <vector>

class NoBlurCanvusParts final : public eng::Behaviour {
public:
    /// Badges of new cocktails and their number texts, for GameScene.
    std::vector<eng::Handle<eng::GameObject>> LiqueurRedDot;
    std::vector<eng::Handle<eng::GameObject>> LiqueurRedDotText;
    /// Shown only while the map screen (or a locked map) is on top.
    std::vector<eng::Handle<eng::GameObject>> ShowOnMap;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register(eng::ComponentRegistry& registry);

private:
    void HandBadges();
};
