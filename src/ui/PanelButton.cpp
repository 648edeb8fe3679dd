/*
 * Turns the name stored on a button into a call on one of the overlay singletons. Awake checks the
 * name against the operation table and hooks up the click, and both the click and outside callers
 * go through Call, so they run the same code. Each table entry fetches its singleton when it runs,
 * so a button may wake before its overlay exists.
 */
#include "ui/PanelButton.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "ui/LiqueurCollection.h"
#include "ui/NoBlurCanvus.h"

#include <functional>
#include <map>

namespace {
const std::map<std::string, std::function<void()>>& Operations() {
    static const std::map<std::string, std::function<void()>> ops{
        {"closeJohnOrFB", [] { if (NoBlurCanvus* c = NoBlurCanvus::instance) c->closeJohnOrFB(); }},
        // The rate-us panel's button: the rating prompt, and the panel closes on to the next level.
        {"RateUs", [] {
             if (TzRateUs* r = TechMgr::RateUs()) r->ShowRateUs();
             if (NoBlurCanvus* c = NoBlurCanvus::instance) c->closeJohnOrFB();
         }},
        {"FB", [] { if (NoBlurCanvus* c = NoBlurCanvus::instance) c->FB(); }},
        {"FBPage", [] { if (NoBlurCanvus* c = NoBlurCanvus::instance) c->FBPage(); }},
        {"Share", [] { if (NoBlurCanvus* c = NoBlurCanvus::instance) c->Share(); }},
        {"MapUpAndUnlockNoShare", [] { if (NoBlurCanvus* c = NoBlurCanvus::instance) c->MapUpAndUnlockNoShare(); }},
        {"showLiqueurCollection", [] { if (LiqueurCollection* c = LiqueurCollection::instance) c->showLiqueurCollection(); }},
        {"closeLiqueurCollection", [] { if (LiqueurCollection* c = LiqueurCollection::instance) c->closeLiqueurCollection(); }},
    };
    return ops;
}
} // namespace

bool PanelButton::Call(const std::string& op) {
    auto it = Operations().find(op);
    // True means only that the name is known: an operation whose overlay is absent does nothing,
    // and Call still returns true.
    if (it == Operations().end()) return false;
    it->second();
    return true;
}

void PanelButton::Awake() {
    auto* button = gameObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("[PanelButton] " + gameObject()->Path() + " has no Button");
        return;
    }
    if (!Operations().count(call)) {
        eng::Log::Error("[PanelButton] unknown operation \"" + call + "\" on " + gameObject()->Path());
        return;
    }
    // The listener keeps its own copy of the name, so it holds no pointer to this component, and
    // changing call after Awake does not alter the click.
    std::string op = call;
    button->onClick.AddListener([op] { Call(op); });
}
