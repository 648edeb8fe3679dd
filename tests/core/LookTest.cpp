#include "core/Look.h"

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;

// An object can carry a world sprite and a UI graphic at once (a floor's
// number beside its glass): the game's colour steps write the first picture,
// the panels' tweens the one that shows.
TEST(Look, ColourTakesTheSpriteShownColourTheOneThatShows) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Row {
        const char* what;
        bool sprite, spriteOn, graphic;
        Color colour, shown;
    };
    const Row rows[] = {
        {"sprite alone", true, true, false, red, red},
        {"graphic alone", false, false, true, blue, blue},
        {"both, sprite on", true, true, true, red, red},
        {"both, sprite off", true, false, true, red, blue},
        {"sprite off alone", true, false, false, red, red},
        {"neither", false, false, false, Color::White(), Color::White()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::World w;
        eng::GameObject* o = w.CreateObject("o");
        if (r.sprite) {
            auto* s = o->AddComponent<eng::SpriteRenderer>();
            s->color = red;
            s->SetEnabled(r.spriteOn);
        }
        if (r.graphic) o->AddComponent<eng::Image>()->color = blue;
        EXPECT_EQ(Look::Colour(o), r.colour);
        EXPECT_EQ(Look::ShownColour(o), r.shown);
    }
    EXPECT_EQ(Look::Colour(nullptr), Color::White());
    Look::SetText(nullptr, "x");
    Look::Show(nullptr);
    EXPECT_EQ(Look::Label(nullptr), nullptr);
}

} // namespace
