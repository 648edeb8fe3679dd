#pragma once
// Colour and alpha of a play object's picture, whichever kind it has: a world
// sprite (SpriteRenderer) or a UI graphic (Image, Text); and the two looks of
// the game view that several play steps set: its background and its try line.
#include "platform/Math.h"
#include "platform/anim/Tweens.h"

namespace eng {
class GameObject;
}

namespace PlayLook {

/// Sets the picture's colour, alpha included; nothing for an object without one.
void SetColor(eng::GameObject* o, eng::Color c);
/// Keeps the alpha, replaces red, green and blue.
void SetRgb(eng::GameObject* o, eng::Color c);
float Alpha(eng::GameObject* o);
/// The picture's colour; white for an object without one.
eng::Color Colour(eng::GameObject* o);
void SetAlpha(eng::GameObject* o, float a);
/// Tweens the picture's alpha; owned by the object.
eng::TweenHandle Fade(eng::GameObject* o, float toAlpha, eng::TweenDef def);
/// Sets a Text's text on the object, when it has one.
void SetText(eng::GameObject* o, const std::string& text);
std::string GetText(eng::GameObject* o);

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
