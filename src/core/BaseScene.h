#pragma once
// The base of the views: one root object switched on and off as a whole.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class BaseScene : public eng::Behaviour {
public:
    /// The view's root.
    eng::Handle<eng::GameObject> m_canvas;

    virtual void Init() {}
    virtual void OnViewDisable() {}
    virtual void OnViewEnable() {}

    /// Switches the root, then runs OnViewEnable or OnViewDisable.
    void SetViewActive(bool active);
};
