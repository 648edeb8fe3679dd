/*
 * Turns JSON layouts into live object trees. Load gets a parsed document from Document, which
 * tries the cache, then what was prefetched, then the disk, and hands it to Build. Build creates
 * the objects depth first through Builder, which asks Document again for each template placed, and
 * resolves references only after the whole tree stands. Bad entries become error strings while
 * their siblings are still built, so a result can hold both roots and errors. The root folder and
 * the cache are process-wide and have no lock, so they belong to one thread.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/Log.h"
#include "platform/scene/ScenePrefetch.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

namespace eng {
namespace {

std::string& Root() {
    // The environment is read once, on first use; later changes to the variable have no effect. A
    // variable that is set but empty counts as unset.
    static std::string r = [] {
        if (const char* e = std::getenv("TAMBLO_ASSETS"); e && *e) return std::string(e);
        return std::string(TAMBLO_SOURCE_DIR) + "/assets";
    }();
    return r;
}

// Owns each parsed layout. Document hands out raw pointers into it and a build holds references to
// them while templates add more entries, which is fine because inserting never moves a document,
// but nothing may clear the cache during a build.
std::map<std::string, std::unique_ptr<nlohmann::json>>& Cache() {
    static std::map<std::string, std::unique_ptr<nlohmann::json>> c;
    return c;
}

// State of one Build call, shared by the whole recursion. The readers outlive the creation of
// their components because a reference may name an object that comes later in the file.
struct Builder {
    World& world;
    std::vector<std::unique_ptr<FieldReader>> readers;
    std::vector<std::string> errors;
    // Levels of BuildObject now open; each way out of it after the increment must decrement again,
    // or later siblings would hit the limit early.
    int depth = 0;

    GameObject* BuildObject(const nlohmann::json& o, const std::string& file, GameObject* parent, GameObject* fileRoot,
                            const std::string& where);
    void BuildContent(const nlohmann::json& o, const std::string& file, GameObject* obj, GameObject* fileRoot,
                      const std::string& where);
};

// Writes only the keys that are present, so it serves both for fresh objects and for overrides on
// a placed template. A value that is not a number is reported and leaves its field as it was.
void ReadTransform(const nlohmann::json& o, GameObject* obj, std::vector<std::string>& errors,
                   const std::string& where) {
    auto num = [&](const nlohmann::json& v, float& out) {
        if (!v.is_number()) {
            errors.push_back(where + ": expected a number, got " + v.dump());
            return;
        }
        out = v.get<float>();
    };
    if (o.contains("pos")) {
        const auto& p = o["pos"];
        if (p.is_array() && (p.size() == 2 || p.size() == 3)) {
            num(p[0], obj->transform.localPosition.x);
            num(p[1], obj->transform.localPosition.y);
            // Two numbers leave z alone: [3, 4] over a template at [1, 2, 5] gives (3, 4, 5).
            if (p.size() == 3) num(p[2], obj->transform.localPosition.z);
        } else {
            errors.push_back(where + ": \"pos\" must be [x, y] or [x, y, z]");
        }
    }
    if (o.contains("rot")) num(o["rot"], obj->transform.localRotation);
    if (o.contains("scale")) {
        const auto& s = o["scale"];
        if (s.is_number()) {
            float v = s.get<float>();
            // A single number also scales z, while the list form sets x and y only: 2 gives (2, 2,
            // 2), but [2, 3] on a new object gives (2, 3, 1).
            obj->transform.localScale = {v, v, v};
        } else if (s.is_array() && s.size() >= 2) {
            num(s[0], obj->transform.localScale.x);
            num(s[1], obj->transform.localScale.y);
        } else {
            errors.push_back(where + ": \"scale\" must be a number or [x, y]");
        }
    }
}

// Creates one object with its subtree, or returns null after recording an error. An object with
// "template" gets its content from that file and then its own overrides; any other is built from o
// itself. A null fileRoot marks a top-level object, which becomes the file root for everything
// below it.
GameObject* Builder::BuildObject(const nlohmann::json& o, const std::string& file, GameObject* parent,
                                 GameObject* fileRoot, const std::string& where) {
    if (!o.is_object()) {
        errors.push_back(file + ": " + where + ": an object must be a JSON object");
        return nullptr;
    }
    // Stops a template that contains itself from recursing forever. Plain children count too: the
    // 64th level is still built, the 65th is refused.
    if (++depth > 64) {
        errors.push_back(file + ": " + where + ": templates nest too deeply (a template includes itself?)");
        --depth;
        return nullptr;
    }
    GameObject* obj = nullptr;
    if (o.contains("template")) {
        std::string name = o["template"].is_string() ? o["template"].get<std::string>() : std::string();
        std::string err;
        const nlohmann::json* doc = SceneLoader::Document(name, &err);
        if (!doc || !(*doc).contains("objects") || (*doc)["objects"].size() != 1) {
            errors.push_back(file + ": " + where + ": template \"" + name + "\" " +
                             (err.empty() ? "must hold exactly one root object" : err));
            --depth;
            return nullptr;
        }
        const auto& troot = (*doc)["objects"][0];
        obj = world.CreateObject(troot.value("name", std::string("Object")), parent);
        std::string tfile = "scenes/" + name + ".json";
        // Inside the template the file root is the template's own object, and errors name the
        // template's file with a path that starts afresh there.
        BuildContent(troot, tfile, obj, obj, "/" + obj->name);
    } else {
        obj = world.CreateObject(o.value("name", std::string("Object")), parent);
        if (!fileRoot) fileRoot = obj;
        BuildContent(o, file, obj, fileRoot, where);
        --depth;
        return obj;
    }
    // Overrides of a placed template.
    if (o.contains("name") && o["name"].is_string()) obj->name = o["name"].get<std::string>();
    // Overrides come after the content so that they win. Components, children, rect and layer are
    // not read from the placing object, and a name, active or tag of the wrong type is ignored
    // without an error.
    if (o.contains("active") && o["active"].is_boolean()) obj->SetActive(o["active"].get<bool>());
    if (o.contains("tag") && o["tag"].is_string()) obj->tag = o["tag"].get<std::string>();
    ReadTransform(o, obj, errors, file + ": " + where);
    --depth;
    return obj;
}

// Fills an object that already exists, so that placed templates and plain objects share one path.
// Children come last, after the object's own fields and components.
void Builder::BuildContent(const nlohmann::json& o, const std::string& file, GameObject* obj, GameObject* fileRoot,
                           const std::string& where) {
    if (o.contains("tag") && o["tag"].is_string()) obj->tag = o["tag"].get<std::string>();
    if (o.contains("layer") && o["layer"].is_number_integer()) obj->layer = o["layer"].get<int>();
    if (o.contains("active")) {
        if (o["active"].is_boolean()) obj->SetActive(o["active"].get<bool>());
        else errors.push_back(file + ": " + where + ": \"active\" must be true or false");
    }
    ReadTransform(o, obj, errors, file + ": " + where);

    auto& registry = ComponentRegistry::Instance();
    auto addComponent = [&](const std::string& type, const nlohmann::json& fields) {
        if (!registry.Has(type)) {
            errors.push_back(file + ": " + where + ": unknown component type \"" + type + "\"");
            return;
        }
        // The reader is moved into the list only after Create has used it; the move passes on the
        // pointer, so the reader itself keeps its address until Build resolves it.
        auto reader = std::make_unique<FieldReader>(fields, obj, fileRoot, file);
        registry.Create(type, obj, *reader);
        readers.push_back(std::move(reader));
    };
    // Added ahead of the list, so the rect is on the object before its other components are
    // created.
    if (o.contains("rect")) addComponent("RectTransform", o["rect"]);
    if (o.contains("components")) {
        const auto& comps = o["components"];
        if (!comps.is_array()) errors.push_back(file + ": " + where + ": \"components\" must be a list");
        else
            for (const auto& c : comps) {
                // A malformed component is skipped and the ones after it are still added.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    errors.push_back(file + ": " + where + ": a component needs a \"type\"");
                    continue;
                }
                addComponent(c["type"].get<std::string>(), c);
            }
    }
    if (o.contains("children")) {
        const auto& kids = o["children"];
        if (!kids.is_array()) {
            errors.push_back(file + ": " + where + ": \"children\" must be a list");
            return;
        }
        for (const auto& k : kids) {
            // Error paths grow by one name per level, such as /Canvas/Panel/Button. The "?" stands
            // for an entry that is not an object, which BuildObject then rejects.
            std::string childName = k.is_object() ? k.value("name", std::string("Object")) : "?";
            BuildObject(k, file, obj, fileRoot, where + "/" + childName);
        }
    }
}

} // namespace

std::string SceneLoader::AssetsRoot() { return Root(); }
void SceneLoader::SetAssetsRoot(std::string root) {
    Root() = std::move(root);
    // Layouts parsed from the former folder must go, or their names would keep answering with the
    // old content.
    ClearCache();
}

// The returned pointer stays valid until ClearCache. Failures are not cached, so asking again
// reads the file and logs again; error is written only on failure.
const nlohmann::json* SceneLoader::Document(const std::string& name, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    // Take gives null both for a layout it does not have and for one that did not parse; either
    // way the file is read below, which yields the message.
    if (auto doc = ScenePrefetch::Take(name)) return cache.emplace(name, std::move(doc)).first->second.get();
    std::string path = Root() + "/scenes/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string e = "cannot be read (" + path + ")";
        if (error) *error = e;
        Log::Error("scene \"" + name + "\" " + e);
        return nullptr;
    }
    // Parsed from memory: nlohmann's stream reader takes a character at a
    // time and was a good part of the boot.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
        return cache.emplace(name, std::move(doc)).first->second.get();
    } catch (const std::exception& ex) {
        std::string e = std::string("is not valid JSON: ") + ex.what();
        if (error) *error = e;
        Log::Error("scene \"" + name + "\" " + e);
        return nullptr;
    }
}

void SceneLoader::ClearCache() {
    // The worker is stopped first, so that no document parsed ahead survives the clearing.
    ScenePrefetch::Stop();
    Cache().clear();
}

SceneLoader::Result SceneLoader::Build(World& world, const nlohmann::json& doc, const std::string& file,
                                       GameObject* parent) {
    Result result;
    Builder b{world};
    {
        // The scope spans both the building and the resolving of references, so creation steps
        // held back by it do not meet a half-built tree.
        ConstructionScope scope(world);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            result.errors.push_back(file + ": expected { \"objects\": [ ... ] }");
            return result;
        }
        for (const auto& o : doc["objects"]) {
            std::string n = o.is_object() ? o.value("name", std::string("Object")) : "?";
            // A top-level object that fails is left out of the roots; the others stay in the
            // world.
            if (GameObject* g = b.BuildObject(o, file, parent, nullptr, "/" + n)) result.roots.push_back(g);
        }
        // This needs every object to exist, so it cannot be merged into the loop above.
        for (auto& r : b.readers) {
            r->ResolveReferences(world);
            for (auto& e : r->Errors()) b.errors.push_back(e);
        }
    }
    result.errors = std::move(b.errors);
    for (const auto& e : result.errors) Log::Error(e);
    return result;
}

SceneLoader::Result SceneLoader::Load(World& world, const std::string& name, GameObject* parent) {
    std::string err;
    const nlohmann::json* doc = Document(name, &err);
    if (!doc) {
        Result r;
        // Not logged here, since Document has already done so.
        r.errors.push_back("scenes/" + name + ".json " + err);
        return r;
    }
    return Build(world, *doc, "scenes/" + name + ".json", parent);
}

// Returns the single root, even if some of its parts reported errors. Any other number of roots
// gives null.
GameObject* SceneLoader::Instantiate(World& world, const TemplateRef& ref, GameObject* parent) {
    if (!ref) {
        Log::Error("Instantiate: no template named");
        return nullptr;
    }
    Result r = Load(world, ref.name, parent);
    if (r.roots.size() != 1) {
        Log::Error("template \"" + ref.name + "\" must hold exactly one root object");
        // With two or more roots the extra objects are already in the world, so all are destroyed
        // before giving up.
        for (GameObject* g : r.roots) world.Destroy(g);
        return nullptr;
    }
    return r.roots.front();
}

} // namespace eng
