#pragma once
// Small helpers the panels, the postcard, the collection and the cocktail
// pours share: the saved game, the remote configuration, the audio pool,
// activation and text of objects that may be missing from scene data.
#include "core/GameDb.h"
#include "platform/Math.h"
#include "platform/anim/Tweens.h"

#include <string>

namespace eng {
class GameObject;
}
class Audios;
class RemoteConfig;

namespace PanelLook {

GameDb& Db();
/// The current remote configuration, or the built-in defaults.
const RemoteConfig& Config();
/// The audio pool; null while none is up.
Audios* Sound();
void PlaySfx(std::string Audios::*clip);

/// SetActive on an object that may be missing.
void Show(eng::GameObject* o, bool active = true);
/// Sets a Text's text; plain keeps tags of downloaded texts from being read.
void SetText(eng::GameObject* o, const std::string& text, bool plain = false);
/// The first Text in the object's subtree (inactive ones included), as an object.
eng::GameObject* Label(eng::GameObject* o);
/// The picture's whole colour (a sprite or a UI graphic), white when none.
eng::Color GetColor(eng::GameObject* o);
/// Tweens the picture's whole colour, alpha included.
eng::TweenHandle ToColor(eng::GameObject* o, eng::Color to, eng::TweenDef def);

} // namespace PanelLook
