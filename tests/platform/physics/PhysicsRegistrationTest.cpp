/*
 * Loads small JSON scenes through the scene loader and checks that physics components come out
 * with the right values, join a running simulation, and report bad fields. The fixture registers
 * the component types first, because the loader needs them to turn a "type" string into a
 * component. Field checks run with no Physics installed, so they read what the components
 * themselves hold; one test installs it to prove that loaded objects are simulated.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct Registration : ::testing::Test {
    World world;
    // Runs before each test against the one shared registry, so registering the same types
    // repeatedly has to be harmless.
    void SetUp() override { RegisterPhysicsComponents(ComponentRegistry::Instance()); }
    SceneLoader::Result Build(const char* json) {
        return SceneLoader::Build(world, nlohmann::json::parse(json), "Test.json", nullptr);
    }
};

TEST_F(Registration, SceneFieldsBindByMemberName) {
    auto r = Build(R"({"objects":[
        {"name":"Cup","components":[{"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":2,
                                     "isBullet":true,"fixedRotation":true,"mass":3,"velocity":[1,2],"simulated":false}],
         "children":[{"name":"Bar","components":[{"type":"BoxCollider2D","size":[2,0.2],"offset":[0,1],"isTrigger":true,
                                                  "material":{"friction":0,"bounciness":0.5},"density":2}]}]},
        {"name":"Ball","components":[{"type":"CircleCollider2D","radius":0.3,"enabled":false}]}]})");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty error list.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    auto* rb = world.Find("/Cup")->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->TypeName(), "Rigidbody2D");
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 2);
    EXPECT_TRUE(rb->isBullet());
    EXPECT_TRUE(rb->fixedRotation());
    EXPECT_FALSE(rb->simulated());
    EXPECT_EQ(rb->Def().mass, 3);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 2}));
    auto* bar = world.Find("/Cup/Bar")->GetComponent<BoxCollider2D>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), (Vec2{2, 0.2f}));
    EXPECT_EQ(bar->offset(), (Vec2{0, 1}));
    EXPECT_TRUE(bar->isTrigger());
    EXPECT_EQ(bar->material().friction, 0);
    EXPECT_EQ(bar->material().bounciness, 0.5f);
    EXPECT_EQ(bar->density(), 2);
    auto* ball = world.Find("/Ball")->GetComponent<CircleCollider2D>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->radius(), 0.3f);
    EXPECT_FALSE(ball->enabled());
}

TEST_F(Registration, LoadedSceneJoinsThePhysics) {
    // Physics is installed before the scene is built, so the components have to join it as they
    // are loaded.
    Physics& physics = Physics::Install(world);
    auto r = Build(R"({"objects":[
        {"name":"Floor","components":[{"type":"BoxCollider2D","size":[4,0.2]}]},
        {"name":"Ball","pos":[0,1],"components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D","radius":0.25}]}]})");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(world.Find("/Ball")->GetComponent<Rigidbody2D>()->IsSimulated());
    for (int i = 0; i < 100; ++i) physics.Step(0.02f);
    // Two seconds is enough to land and settle: floor top 0.1 plus radius 0.25 gives 0.35.
    EXPECT_NEAR(world.Find("/Ball")->transform.position().y, 0.35f, 0.02f);
}

// Each row breaks one field by an unknown enum name, a wrong type or a short array. A nested field
// is reported by its dotted path, as in "material.bounciness".
TEST_F(Registration, BadFieldsAreLoadErrorsNamingTheField) {
    struct Row {
        const char* component;
        const char* fragment;
    };
    const Row rows[] = {
        {R"({"type":"Rigidbody2D","bodyType":"Floaty"})", "bodyType"},
        {R"({"type":"Rigidbody2D","gravityScale":"high"})", "gravityScale"},
        {R"({"type":"BoxCollider2D","size":[1]})", "size"},
        {R"({"type":"BoxCollider2D","material":5})", "material"},
        {R"({"type":"CircleCollider2D","material":{"bounciness":"yes"}})", "material.bounciness"},
        {R"({"type":"CircleCollider2D","isTrigger":1})", "isTrigger"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        // Each document creates an object named "O", so the previous row's object must go first or
        // Find("/O") could return the old one.
        world.Clear();
        std::string doc = std::string(R"({"objects":[{"name":"O","components":[)") + row.component + "]}]}";
        auto r = Build(doc.c_str());
        ASSERT_FALSE(r.ok());
        // Only the first error is searched, so the broken field has to be the first thing
        // reported.
        EXPECT_NE(r.errors.front().find(row.fragment), std::string::npos) << r.errors.front();
        // The component is still there with its defaults.
        EXPECT_NE(world.Find("/O")->Components().size(), 0u);
    }
}

} // namespace
