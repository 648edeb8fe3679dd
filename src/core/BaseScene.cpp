/*
 * OnViewEnable or OnViewDisable runs even when the root is gone.
 */
#include "core/BaseScene.h"

void BaseScene::SetViewActive(bool active) {
    if (eng::GameObject* root = m_canvas.Get()) root->SetActive(active);
    if (active) OnViewEnable();
    else OnViewDisable();
}
