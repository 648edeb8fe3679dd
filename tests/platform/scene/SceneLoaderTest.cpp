/*
 * Loads small scene and template files from a fixtures folder into a World and checks the objects
 * that come out. A probe component, bound by hand to four field names, records what it was given
 * and whether its reference was already set when Awake ran. The fixture points the loader at the
 * test folder before each test and back at the source tree's assets after it, because that root is
 * static state that outlives a single test.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Probe : public Behaviour {
public:
    float speed = 1;
    Handle<GameObject> target;
    std::vector<Handle<GameObject>> items;
    TemplateRef model;
    bool targetSeenInAwake = false;
    // Samples the reference at the moment Awake runs; a look after Load has returned could not
    // tell whether it was set before or after this step.
    void Awake() override { targetSeenInAwake = static_cast<bool>(target); }
};

struct LoaderFixture : ::testing::Test {
    World w;
    void SetUp() override {
        // SetUp runs before each test and TearDown does not undo this, so the same name is
        // registered again with the same binder.
        ComponentRegistry::Instance().Register<Probe>("Probe", [](Probe& p, FieldReader& f) {
            f.Read("speed", p.speed);
            f.Ref("target", p.target);
            f.Ref("items", p.items);
            f.Read("model", p.model);
        });
        SceneLoader::SetAssetsRoot(std::string(TAMBLO_TEST_DIR) + "/platform/scene/fixtures");
    }
    void TearDown() override { SceneLoader::SetAssetsRoot(std::string(TAMBLO_SOURCE_DIR) + "/assets"); }
};

} // namespace

TEST_F(LoaderFixture, BuildsTreeResolvesReferencesBeforeCreationSteps) {
    auto r = SceneLoader::Load(w, "Sample");
    ASSERT_TRUE(r.ok());
    GameObject* root = w.Find("/Root");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TypeName(), "Probe");
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->target.Get(), w.Find("/Root/Panel/Button"));
    EXPECT_TRUE(p->targetSeenInAwake);
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].Get(), w.Find("/Root/Panel"));
    EXPECT_EQ(p->model.name, "templates/Cup");
    EXPECT_FALSE(w.Find("/Root/Panel")->activeSelf());
    EXPECT_EQ(w.Find("/Root/Panel")->transform.localPosition, (Vec3{10, 20, 0}));
    // "~" inside the scene file is the file's root object.
    EXPECT_EQ(w.Find("/Root/Panel/Button")->GetComponent<Probe>()->target.Get(), root);
}

TEST_F(LoaderFixture, PlacedTemplateTakesOverridesAndKeepsItsOwnReferences) {
    ASSERT_TRUE(SceneLoader::Load(w, "Sample").ok());
    GameObject* cup = w.Find("/Root/Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->tag, "Cup");
    EXPECT_EQ(cup->transform.localPosition, (Vec3{0, 5, 0}));
    // The expected object is looked up below the placed cup, so the template's reference must lead
    // into this copy and not to some other Bottom.
    EXPECT_EQ(cup->GetComponent<Probe>()->target.Get(), cup->Find("Bottom"));
}

TEST_F(LoaderFixture, InstantiateMakesAFreshCopyEachTime) {
    GameObject* a = SceneLoader::Instantiate(w, TemplateRef{"templates/Cup"});
    GameObject* b = SceneLoader::Instantiate(w, TemplateRef{"templates/Cup"});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->GetComponent<Probe>()->targetSeenInAwake) << "creation steps ran inside the copy call";
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->Find("Bottom"));
}

TEST_F(LoaderFixture, ErrorsNameTheFileAndThePath) {
    LogCapture log;
    auto r = SceneLoader::Load(w, "Broken");
    EXPECT_FALSE(r.ok());
    // Looks for the text inside each error, so the checks depend neither on the order of the
    // errors nor on their number.
    auto has = [&](const std::string& s) {
        for (auto& e : r.errors)
            if (e.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("scenes/Broken.json: /Root field \"target\": no object at \"/Root/Missing\""));
    EXPECT_TRUE(has("scenes/Broken.json: /Root field \"speed\": expected float"));
    EXPECT_TRUE(has("unknown component type \"NoSuchType\""));
    // A key no binder reads is a typo, not a default.
    EXPECT_TRUE(has("scenes/Broken.json: /Root field \"taget\": no such field"));
    EXPECT_FALSE(SceneLoader::Load(w, "DoesNotExist").ok());
}

