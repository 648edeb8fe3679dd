/*
 * Makes a puff from the template as a child of the spot, reparents it, then leaves its removal to
 * a timed routine.
 */
#include "play/HandSmoke.h"

#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

using namespace eng;

GameObject* HandSmoke::CreateSmoke() {
    GameObject* spot = ParticalSpot.Get();
    if (!spot || !SmokePartical) {
        Log::Warning("[HandSmoke] no spot or no smoke template");
        return nullptr;
    }
    GameObject* puff = SceneLoader::Instantiate(*gameObject()->world(), SmokePartical, spot);
    if (!puff) return nullptr;
    GameObject* grand = spot->Parent() ? spot->Parent()->Parent() : nullptr;
    if (grand && !grand->Children().empty()) puff->SetParent(grand->Children().front(), true);
    if (isActiveAndEnabled()) StartRoutine(DestroyLater(Handle<GameObject>(puff)));
    return puff;
}

Routine HandSmoke::DestroyLater(Handle<GameObject> puff) {
    co_await WaitSeconds(kLife);
    // The puff may be gone before the wait ends, so the handle is resolved again instead of
    // keeping a raw pointer.
    if (GameObject* p = puff.Get()) p->world()->Destroy(p);
}
