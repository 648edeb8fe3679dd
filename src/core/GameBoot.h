#pragma once
// What the game plugs into the application: its components, its first
// scene, its pause handling and its parts of the state dump.
#include "platform/app/Application.h"

eng::GameHooks MakeGameHooks();
