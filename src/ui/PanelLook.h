#pragma once
// What the panels, the postcard, the collection and the cocktail pours reach
// for: the saved game, the remote configuration, the audio pool. An object's
// own picture, text and activation are core/Look's.
#include "core/GameDb.h"

#include <string>

class Audios;
class RemoteConfig;

namespace PanelLook {

GameDb& Db();
/// The current remote configuration, or the built-in defaults.
const RemoteConfig& Config();
/// The audio pool; null while none is up.
Audios* Sound();
void PlaySfx(std::string Audios::*clip);

} // namespace PanelLook
