#include "core/GameMgr.h"

void GameMgr::Init() { ++m_initCount; }

void GameMgr::OnBackdoorAuthorizedDelegate() {}
