#pragma once
// The legacy view switcher; nothing in the game calls it yet.
#include "platform/scene/Component.h"

class Scenes final : public eng::Behaviour {};
