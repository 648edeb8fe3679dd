/*
 * Paints the game view's background and writes its try line, both through GameScene::instance and
 * both doing nothing while there is no view.
 */
#include "play/PlayLook.h"

#include "core/GameScene.h"
#include "core/Look.h"
#include "platform/scene/GameObject.h"

namespace PlayLook {

void PaintBackground(eng::Color c, bool lostTry) {
    GameScene* view = GameScene::instance;
    if (!view) return;
    Look::SetColor(view->BGPanel.Get(), c);
    Look::SetColor(view->FadeImage.Get(), c);
    // The backdrop is found by name under the panel's parent; without a panel or backdrop this
    // step is skipped.
    eng::GameObject* canvas = view->BGPanel ? view->BGPanel->Parent() : nullptr;
    if (eng::GameObject* backdrop = canvas ? canvas->Find("Backdrop") : nullptr) backdrop->SetActive(!lostTry);
}

std::string TryLine() { return "Try : " + std::to_string(GameScene::oneStageAnyliticsAttempNumber); }

void ShowTryLine() {
    if (GameScene* view = GameScene::instance) Look::SetText(view->TopTryText.Get(), TryLine());
}

} // namespace PlayLook
