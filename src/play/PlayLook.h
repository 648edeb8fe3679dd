#pragma once
// The two looks of the game view that several play steps set: its
// background and its try line. An object's own picture, text and
// activation are core/Look's.
#include "platform/Math.h"

#include <string>

namespace PlayLook {

/// The game view's background: the images of GameScene's BGPanel and
/// FadeImage take `c`. The bar's backdrop drawn over them (the Backdrop beside
/// BGPanel) is hidden on a lost try, so that its grey is seen, and shown again
/// with every other colour.
void PaintBackground(eng::Color c, bool lostTry = false);

/// The hub view's try line, "Try : {0}" with the tries of this level
/// (GameScene::oneStageAnyliticsAttempNumber). Not the pacing counter
/// oneStageAttempNumber: the interstitial pacing resets that one, so the line
/// would jump back in the middle of a level.
std::string TryLine();
/// Writes TryLine() into GameScene::instance->TopTryText, when there is one.
void ShowTryLine();

} // namespace PlayLook
