#pragma once
// The legacy view switcher: shows, hides and destroys views by type, making
// a missing one from its template "Prefabs/Scenes/<Type>". Nothing in the
// game calls it; it is kept as the view layer's library. Canvases have no
// camera of their own here, so a made view's canvases get none.
#include "core/BaseScene.h"
#include "platform/anim/Routine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

#include <string>
#include <vector>

class Scenes final : public eng::Behaviour {
public:
    static constexpr const char* ClassName = "Scenes";
    eng::Handle<eng::GameObject> HomeCamera; ///< read by nothing

    void Init() { DisableAllScenes(); }
    /// Destroys the object of every view in the scene, the hub view included.
    void DisableAllScenes() { DestroyViewsExcept(""); }
    /// DisableAllScenes, then the game manager's start-up again.
    void RestartScenes();

    template <class T>
    void ShowScene() {
        if (T* view = FindView<T>()) {
            view->SetViewActive(true);
            return;
        }
        if (T* made = MakeView<T>()) made->SetViewActive(true);
    }
    template <class T>
    void CloseScene() {
        if (T* view = FindView<T>()) {
            view->SetViewActive(false);
            gameObject()->world()->Destroy(view->gameObject());
        }
    }
    template <class T>
    void DisableAllScenesExceptScene() { DestroyViewsExcept(T::ClassName); }
    template <class T>
    void GoToScene() { StartRoutine(DisableAndGoToScene<T>()); }
    template <class T>
    void PopupAndShowScene() { StartRoutine(WaitAndPopupScene<T>()); }
    template <class T>
    void PopupAndHideScene() { StartRoutine(WaitPopupAnidHideSnene<T>()); }

    template <class T>
    T* FindView() const {
        for (eng::GameObject* root : gameObject()->world()->Roots())
            for (T* v : root->GetComponentsInChildren<T>(true))
                if (!v->gameObject()->IsDestroyQueued()) return v;
        return nullptr;
    }

private:
    void DestroyViewsExcept(const std::string& typeName);

    /// A view made from its template under the switcher, named by its type.
    template <class T>
    T* MakeView() {
        eng::GameObject* made = eng::SceneLoader::Instantiate(
            *gameObject()->world(), eng::TemplateRef{std::string("Prefabs/Scenes/") + T::ClassName}, gameObject());
        if (!made) return nullptr;
        made->name = T::ClassName;
        return made->GetComponentInChildren<T>(true);
    }

    template <class T>
    eng::Routine DisableAndGoToScene() {
        co_await eng::EndOfFrame();
        ShowScene<T>();
        while (!FindView<T>()) co_await eng::EndOfFrame();
        co_await eng::EndOfFrame();
        DisableAllScenesExceptScene<T>();
    }
    template <class T>
    eng::Routine WaitAndPopupScene() {
        co_await eng::EndOfFrame();
        ShowScene<T>();
    }
    template <class T>
    eng::Routine WaitPopupAnidHideSnene() {
        co_await eng::EndOfFrame();
        if (T* view = FindView<T>()) {
            view->SetViewActive(true);
            co_return;
        }
        // Made with its root off; its disable step is not run.
        if (T* made = MakeView<T>())
            if (eng::GameObject* root = made->m_canvas.Get()) root->SetActive(false);
    }
};
