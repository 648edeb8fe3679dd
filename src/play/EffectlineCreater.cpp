/*
 * Hangs a ring on a level button and tints its check mark from the current map's palette; callers
 * reach the live creator through `instance`.
 */
#include "play/EffectlineCreater.h"
#include "core/Look.h"

#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"
#include "play/EffecttRing.h"
#include "play/PlayDb.h"

#include <algorithm>

using namespace eng;

void EffectlineCreater::OnDestroy() {
    // Only the registered object clears the pointer, so destroying an older one leaves a newer one
    // in place.
    if (instance == this) instance = nullptr;
}

GameObject* EffectlineCreater::createEffect(GameObject* targetButton, bool ifBoss) {
    if (!targetButton) return nullptr;
    transform().SetPosition(targetButton->transform.position());
    GameObject* ring = SceneLoader::Instantiate(*gameObject()->world(), EffectLineRing, gameObject());
    if (!ring) {
        Log::Warning("[EffectlineCreater] no ring template");
        return nullptr;
    }
    ring->SetParent(targetButton, true);
    ring->SetSiblingIndex(99);
    // An id outside the table takes its first or last row.
    const int map = std::clamp(PlayGameDb().targetMapID, 0, Tuner::MapCount - 1);
    if (auto* r = ring->GetComponent<EffecttRing>())
        Look::SetRgb(r->Check.Get(), Tuner::UIColors[size_t(map)][ifBoss ? 10 : 9]);
    return ring;
}
