#pragma once
// Binds a button of the overlays to an operation by name: the panels'
// "closeJohnOrFB", "FB" and "FBPage", the postcard's "Share" and
// "MapUpAndUnlockNoShare", the collection's "showLiqueurCollection" and
// "closeLiqueurCollection".
#include "platform/scene/Component.h"

#include <string>

class PanelButton final : public eng::Behaviour {
public:
    /// Name of the operation the click calls.
    std::string call;

    void Awake() override;
    /// The operations the bot and the tests can reach by name; false for an unknown name.
    static bool Call(const std::string& op);
};
