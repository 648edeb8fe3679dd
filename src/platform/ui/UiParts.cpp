/*
 * Sorts the components of one object into typed slots in a single loop, comparing exact types
 * first and casting dynamically only for types it does not list. The slots are plain pointers into
 * components that the object owns, so they are good only as long as those components live.
 */
#include "platform/ui/UiParts.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <typeinfo>

namespace eng {

// The object must not be null, as its component list is read at once.
UiParts UiParts::Of(const GameObject* o) {
    UiParts p;
    for (const auto& owned : o->Components()) {
        Component* c = owned.get();
        // The engine's own types are final: an exact type test is enough and
        // far cheaper than a failing dynamic_cast.
        const std::type_info& t = typeid(*c);
        if (t == typeid(RectTransform)) {
            if (!p.rect) p.rect = static_cast<RectTransform*>(c);
        } else if (t == typeid(Image) || t == typeid(Text)) {
            // Image and Text compete for one slot: with an Image listed before a Text, the Image
            // is kept.
            if (!p.graphic) p.graphic = static_cast<Graphic*>(c);
        } else if (t == typeid(CanvasGroup)) {
            if (!p.group) p.group = static_cast<CanvasGroup*>(c);
        } else if (t == typeid(ScrollRect)) {
            if (!p.scroll) p.scroll = static_cast<ScrollRect*>(c);
        } else if (t == typeid(Shadow)) {
            if (!p.shadow) p.shadow = static_cast<Shadow*>(c);
        } else if (t == typeid(Canvas)) {
            if (!p.canvas) p.canvas = static_cast<Canvas*>(c);
        } else if (t == typeid(SpriteRenderer)) {
            if (!p.sprite) p.sprite = static_cast<SpriteRenderer*>(c);
        } else if (t == typeid(Button) || t == typeid(InputField) || t == typeid(EventTrigger) ||
                   t == typeid(Camera)) {
            // handled elsewhere
        } else if (!p.graphic) {
            // Reached only by unlisted types while no graphic has been found. A component that is
            // not a Graphic casts to null, which leaves the slot open for a later one.
            p.graphic = dynamic_cast<Graphic*>(c); // a graphic of the game's own
        }
    }
    return p;
}

} // namespace eng
