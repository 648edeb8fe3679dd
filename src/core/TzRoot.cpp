/*
 * Starts the service layer, then the game manager, skipping an absent one.
 */
#include "core/TzRoot.h"

#include "Technologies/TechMgr.h"
#include "core/GameMgr.h"

void TzRoot::Awake() {
    if (TechMgr* tech = Singleton<TechMgr>::Instance()) tech->Init();
    if (GameMgr* game = Singleton<GameMgr>::Instance()) game->Init();
}
