#pragma once
// The look of one object's picture, whichever kind it has: a world sprite
// (SpriteRenderer) or a UI graphic (Image, Text); its text; its activation.
// Shared by the level, endless mode and the menus; every call takes an
// object that may be missing from scene data and then does nothing.
#include "platform/Math.h"
#include "platform/anim/Tweens.h"

#include <string>

namespace eng {
class GameObject;
}

namespace Look {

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

/// The colour of the picture that shows: an enabled sprite first, then a UI
/// graphic, then a switched-off sprite; white when none.
eng::Color ShownColour(eng::GameObject* o);
/// Tweens ShownColour() whole, alpha included.
eng::TweenHandle ToColor(eng::GameObject* o, eng::Color to, eng::TweenDef def);

/// Sets a Text's text; plain keeps tags of downloaded texts from being read.
void SetText(eng::GameObject* o, const std::string& text, bool plain = false);
std::string GetText(eng::GameObject* o);
/// The first Text in the object's subtree (inactive ones included), as an object.
eng::GameObject* Label(eng::GameObject* o);
/// SetActive on an object that may be missing.
void Show(eng::GameObject* o, bool active = true);

} // namespace Look
