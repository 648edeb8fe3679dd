/*
 * Checks the process-wide table of clip recipes: lookup by exact name, and registering a name a
 * second time. The table outlives each test, so every test uses names of its own.
 */
#include "platform/audio/ClipRecipes.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// The level marks the recipe: the first sample it makes tells which registration a lookup found.
ClipRecipe Constant(std::string name, float level) {
    return {.name = std::move(name), .make = [level] { return Synth::Buffer(100, level); }, .frames = 100};
}

TEST(ClipRecipes, RegisteredRecipesAreFoundByTheirExactName) {
    ClipRecipes::Register({Constant("RecipeFindA", 0.5f), Constant("RecipeFindB", 0.25f)});
    const ClipRecipe* a = ClipRecipes::Find("RecipeFindA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->make().front(), 0.5f);
    EXPECT_NE(ClipRecipes::Find("RecipeFindB"), nullptr);
    for (const char* missing : {"recipefinda", "RecipeFind", "", "RecipeFindA "})
        EXPECT_EQ(ClipRecipes::Find(missing), nullptr) << '"' << missing << '"';
}

// A game booted again in the same process registers its table again: each
// name stays once, in its first place, with the recipe given last.
TEST(ClipRecipes, ANameRegisteredAgainReplacesItsRecipeInPlace) {
    ClipRecipes::Register({Constant("RecipeAgainA", 0.1f), Constant("RecipeAgainB", 0.2f)});
    const size_t before = ClipRecipes::All().size();
    ClipRecipes::Register({Constant("RecipeAgainA", 0.3f)});
    EXPECT_EQ(ClipRecipes::All().size(), before);
    EXPECT_EQ(ClipRecipes::Find("RecipeAgainA")->make().front(), 0.3f);
    // Gives the size of the table for a name that is not there, so a lost RecipeAgainA fails the
    // comparison below.
    auto at = [](const char* name) {
        const auto& all = ClipRecipes::All();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name) return i;
        return all.size();
    };
    // Had the second registration been appended, RecipeAgainA would now stand behind RecipeAgainB.
    EXPECT_LT(at("RecipeAgainA"), at("RecipeAgainB"));
}

} // namespace
} // namespace eng
