/*
 * Teaches the component registry how to build three behaviours from a layout, under the names the
 * layout uses for them. The host is registered by name alone, while the rating tutorial and the
 * cross-sell view also get a reader that copies the layout's values into the component's public
 * fields. A field missing from its reader is not filled from the layout here, so a new one needs
 * its entry as well as its declaration.
 */
#include "Technologies/TechnologiesComponents.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "Technologies/TzRateUs/TzRateUsTutorialController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

void RegisterTechnologiesComponents(eng::ComponentRegistry& registry) {
    registry.Register<TechMgr>("TechMgr");
    registry.Register<TzRateUsTutorialController>("TzRateUsTutorialController", [](TzRateUsTutorialController& c,
                                                                                   eng::FieldReader& f) {
        // Only the first entry spells out std::pair; it fixes the element type, so each later
        // field must have the type of Canvas. The entries hold pointers because the list's
        // elements are const copies, and the reader has to write into the component itself.
        for (auto [key, ref] : {std::pair{"Canvas", &c.Canvas}, {"BgImage", &c.BgImage}, {"PhoneGroup", &c.PhoneGroup},
                                {"PhoneShadow", &c.PhoneShadow}, {"Phone", &c.Phone}, {"FingerGroup", &c.FingerGroup},
                                {"Finger", &c.Finger}, {"ActionPanel", &c.ActionPanel},
                                {"ActionPanelText", &c.ActionPanelText}, {"ActionReplayBtn", &c.ActionReplayBtn},
                                {"ActionGoAppStoreBtn", &c.ActionGoAppStoreBtn},
                                {"AndroidReviewGroup", &c.AndroidReviewGroup},
                                {"AndroidReviewImage1", &c.AndroidReviewImage1},
                                {"AndroidReviewImage2", &c.AndroidReviewImage2},
                                {"AndroidReviewImage3", &c.AndroidReviewImage3},
                                {"AndroidReviewImage4", &c.AndroidReviewImage4},
                                {"AndroidReviewImage5", &c.AndroidReviewImage5},
                                {"AndroidReviewImage6", &c.AndroidReviewImage6},
                                {"IOSReviewGroup", &c.IOSReviewGroup}, {"IOSReviewImage1", &c.IOSReviewImage1},
                                {"IOSReviewImage2", &c.IOSReviewImage2}})
            f.Ref(key, *ref);
        // Sprites go through Read where the objects above go through Ref, so they need a list of
        // their own.
        for (auto [key, sprite] : {std::pair{"AndroidPhoneSprite", &c.AndroidPhoneSprite},
                                   {"AndroidPhoneShadowSprite", &c.AndroidPhoneShadowSprite},
                                   {"IOSPhoneSprite", &c.IOSPhoneSprite}, {"IOSPhoneShadowSprite", &c.IOSPhoneShadowSprite},
                                   {"IOSReviewSprite2", &c.IOSReviewSprite2}, {"IOSReviewSprite3", &c.IOSReviewSprite3}})
            f.Read(key, *sprite);
    });
    registry.Register<TzCrossSellPrefabScript>("TzCrossSellPrefabScript", [](TzCrossSellPrefabScript& c,
                                                                             eng::FieldReader& f) {
        f.Ref("canvas", c.canvas);
        f.Ref("view", c.view);
        f.Ref("darkenPanel", c.darkenPanel);
        f.Ref("adImage", c.adImage);
        f.Ref("closeBtn", c.closeBtn);
        f.Ref("openBtn", c.openBtn);
    });
}
