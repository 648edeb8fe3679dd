/*
 * Turns parsed JSON layouts into object trees in a World and keeps the parsed documents for reuse.
 * Load gets a document through Document and hands it to Build, which walks the entries with a
 * Builder: BuildObject creates an object or places a template, BuildContent fills it and recurses
 * into its children. Field readers gather in the Builder during that walk and are resolved once it
 * is over, before the construction scope closes. A bad entry usually adds an error text while the
 * rest is still built. The root folder, document cache and prefetcher are shared by all calls.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/Log.h"
#include "platform/scene/LayoutPrefetcher.h"
#include "platform/storage/AssetsFolder.h"

#include <map>
#include <memory>
#include <sstream>
#include <string_view>

namespace eng {
namespace {

std::string& Root() {
    static std::string r = AssetsFolder::Default();
    return r;
}

// Keyed by layout name without the root folder. Each document has its own allocation, so a pointer
// from Document stays good while others are added, until ClearCache.
std::map<std::string, std::unique_ptr<nlohmann::json>>& Cache() {
    static std::map<std::string, std::unique_ptr<nlohmann::json>> c;
    return c;
}

LayoutPrefetcher& Prefetcher() {
    static LayoutPrefetcher p;
    return p;
}

// Where an object sits in its file, for error messages: made into text only
// when an error is reported, not for every object built.
struct Where {
    // Points at the enclosing object's Where, which lives on the caller's stack, so a Where must
    // not be stored past the build call it was made for. Following the links gives
    // "/Canvas/Button" for Button inside Canvas.
    const Where* up = nullptr;
    std::string_view name;
    std::string Text() const { return (up ? up->Text() : std::string()) + "/" + std::string(name); }
};

const nlohmann::json* Field(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// The keys an object entry may have, found in one walk over its members
// instead of a lookup per key.
struct Keys {
    const nlohmann::json *name = nullptr, *templ = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr;
    const nlohmann::json *pos = nullptr, *rot = nullptr, *scale = nullptr, *rect = nullptr;
    const nlohmann::json *components = nullptr, *children = nullptr;

    // An entry that is not an object leaves every pointer null, and unknown members are passed
    // over silently. The pointers lead into the document and are good only as long as it is.
    static Keys Of(const nlohmann::json& o) {
        Keys k;
        if (!o.is_object()) return k;
        static constexpr std::pair<std::string_view, const nlohmann::json* Keys::*> kNames[] = {
            {"name", &Keys::name},   {"template", &Keys::templ},          {"tag", &Keys::tag},
            {"layer", &Keys::layer}, {"active", &Keys::active},           {"pos", &Keys::pos},
            {"rot", &Keys::rot},     {"scale", &Keys::scale},             {"rect", &Keys::rect},
            {"components", &Keys::components}, {"children", &Keys::children},
        };
        for (auto it = o.begin(); it != o.end(); ++it)
            for (const auto& [key, field] : kNames)
                if (it.key() == key) {
                    k.*field = &it.value();
                    break;
                }
        return k;
    }
};

// The object's "name"; one that is there but not a text throws, as value() does.
std::string_view NameOf(const nlohmann::json& o, const nlohmann::json* name) {
    // This view points into the document's own string, so it must not outlive the document.
    if (name && name->is_string()) return name->get_ref<const std::string&>();
    if (name) (void)o.value("name", std::string("Object"));
    return "Object";
}
std::string_view NameOf(const nlohmann::json& o) { return NameOf(o, Field(o, "name")); }

struct Builder {
    World& world;
    // Held until Build resolves references, because that can only happen after the last object has
    // been made.
    std::vector<std::unique_ptr<FieldReader>> readers;
    std::vector<std::string> errors;
    // Counts nested BuildObject calls, plain children as well as templates.
    int depth = 0;

    GameObject* BuildObject(const nlohmann::json& o, const std::string& file, GameObject* parent, GameObject* fileRoot,
                            const Where& where);
    void BuildContent(const Keys& k, const std::string& file, GameObject* obj, GameObject* fileRoot,
                      const Where& where);
    void Error(const std::string& file, const Where& where, const std::string& what) {
        errors.push_back(file + ": " + where.Text() + ": " + what);
    }
};

// Absent keys leave the object's current values alone, which lets the same function serve both a
// fresh object and the overrides of a template. A template at [1, 2, 5] placed with "pos": [10,
// 20] ends up at [10, 20, 5].
void ReadTransform(const Keys& k, GameObject* obj, Builder& b, const std::string& file, const Where& where) {
    auto num = [&](const nlohmann::json& v, float& out) {
        if (!v.is_number()) {
            // A bad element is reported and its target keeps its value; the other elements are
            // still read.
            b.Error(file, where, "expected a number, got " + v.dump());
            return;
        }
        out = v.get<float>();
    };
    if (const nlohmann::json* p = k.pos) {
        if (p->is_array() && (p->size() == 2 || p->size() == 3)) {
            num((*p)[0], obj->transform.localPosition.x);
            num((*p)[1], obj->transform.localPosition.y);
            if (p->size() == 3) num((*p)[2], obj->transform.localPosition.z);
        } else {
            b.Error(file, where, "\"pos\" must be [x, y] or [x, y, z]");
        }
    }
    if (const nlohmann::json* r = k.rot) num(*r, obj->transform.localRotation);
    if (const nlohmann::json* s = k.scale) {
        if (s->is_number()) {
            float v = s->get<float>();
            // A single number scales z too: 2 gives {2, 2, 2}. The list form below sets x and y
            // and leaves z as it was.
            obj->transform.localScale = {v, v, v};
        } else if (s->is_array() && s->size() >= 2) {
            num((*s)[0], obj->transform.localScale.x);
            num((*s)[1], obj->transform.localScale.y);
        } else {
            b.Error(file, where, "\"scale\" must be a number or [x, y]");
        }
    }
}

// Returns null, with an error recorded, when the entry gives no object. A null fileRoot marks a
// top-level entry of the file.
GameObject* Builder::BuildObject(const nlohmann::json& o, const std::string& file, GameObject* parent,
                                 GameObject* fileRoot, const Where& where) {
    if (!o.is_object()) {
        Error(file, where, "an object must be a JSON object");
        return nullptr;
    }
    // Level 64 is still built and level 65 is refused, which ends a template that places itself.
    // Each return from here on must take the count back, or later siblings would start too deep.
    if (++depth > 64) {
        Error(file, where, "templates nest too deeply (a template includes itself?)");
        --depth;
        return nullptr;
    }
    const Keys k = Keys::Of(o);
    GameObject* obj = nullptr;
    if (const nlohmann::json* t = k.templ) {
        std::string name = t->is_string() ? t->get<std::string>() : std::string();
        std::string err;
        const nlohmann::json* doc = SceneLoader::Document(name, &err);
        if (!doc || !(*doc).contains("objects") || (*doc)["objects"].size() != 1) {
            // err is filled only when the document could not be read; if it is empty, the document
            // was there but did not have a single root.
            Error(file, where, "template \"" + name + "\" " + (err.empty() ? "must hold exactly one root object" : err));
            --depth;
            return nullptr;
        }
        const auto& troot = (*doc)["objects"][0];
        obj = world.CreateObject(troot.value("name", std::string("Object")), parent);
        // Where keeps only a view, so this copy holds the text still while the content is built,
        // whatever happens to obj->name.
        const std::string rootName = obj->name;
        // The template's root is passed as its own fileRoot, and the error path starts afresh,
        // since both belong to the template's file and not to the one placing it.
        BuildContent(Keys::Of(troot), "scenes/" + name + ".json", obj, obj, Where{nullptr, rootName});
    } else {
        obj = world.CreateObject(std::string(NameOf(o, k.name)), parent);
        // Each top-level object becomes the fileRoot for its own subtree, so a layout with two
        // roots has two of them.
        if (!fileRoot) fileRoot = obj;
        BuildContent(k, file, obj, fileRoot, where);
        --depth;
        return obj;
    }
    // Overrides of a placed template.
    if (k.name && k.name->is_string()) obj->name = k.name->get<std::string>();
    if (k.active && k.active->is_boolean()) obj->SetActive(k.active->get<bool>());
    if (k.tag && k.tag->is_string()) obj->tag = k.tag->get<std::string>();
    // Comes after the template's content so that the placing entry wins. Its "layer", "rect",
    // "components" and "children" are not read here.
    ReadTransform(k, obj, *this, file, where);
    --depth;
    return obj;
}

void Builder::BuildContent(const Keys& k, const std::string& file, GameObject* obj, GameObject* fileRoot,
                           const Where& where) {
    if (k.tag && k.tag->is_string()) obj->tag = k.tag->get<std::string>();
    if (k.layer && k.layer->is_number_integer()) obj->layer = k.layer->get<int>();
    if (k.active) {
        if (k.active->is_boolean()) obj->SetActive(k.active->get<bool>());
        else Error(file, where, "\"active\" must be true or false");
    }
    ReadTransform(k, obj, *this, file, where);

    auto& registry = ComponentRegistry::Instance();
    auto addComponent = [&](const std::string& type, const nlohmann::json& fields) {
        auto reader = std::make_unique<FieldReader>(fields, obj, fileRoot, file);
        // For an unknown type the reader is dropped with the error, so Build never tries to
        // resolve it.
        if (!registry.Create(type, obj, *reader)) {
            Error(file, where, "unknown component type \"" + type + "\"");
            return;
        }
        readers.push_back(std::move(reader));
    };
    // Goes first, so the RectTransform is already there when the listed components are created.
    if (k.rect) addComponent("RectTransform", *k.rect);
    if (const nlohmann::json* comps = k.components) {
        if (!comps->is_array()) Error(file, where, "\"components\" must be a list");
        else
            for (const auto& c : *comps) {
                const nlohmann::json* type = c.is_object() ? Field(c, "type") : nullptr;
                if (!type || !type->is_string()) {
                    Error(file, where, "a component needs a \"type\"");
                    continue;
                }
                addComponent(type->get_ref<const std::string&>(), c);
            }
    }
    if (const nlohmann::json* kids = k.children) {
        if (!kids->is_array()) {
            Error(file, where, "\"children\" must be a list");
            return;
        }
        // Children are created in file order, which becomes their order under obj. One that fails
        // is left out and its siblings are still built.
        for (const auto& child : *kids) {
            std::string_view childName = child.is_object() ? NameOf(child) : std::string_view("?");
            BuildObject(child, file, obj, fileRoot, Where{&where, childName});
        }
    }
}

} // namespace

std::string SceneLoader::AssetsRoot() { return Root(); }
void SceneLoader::SetAssetsRoot(std::string root) {
    Root() = std::move(root);
    // Cached names do not say which folder they came from, so documents of the old root would
    // otherwise be returned for the new one.
    ClearCache();
}

const nlohmann::json* SceneLoader::Document(const std::string& name, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    LayoutPrefetcher::Document doc = Prefetcher().Take(name);
    std::string e;
    // Nothing parsed ahead, so the file is parsed here on the calling thread. A failure is not
    // cached: the next call tries again.
    if (!doc) doc = LayoutPrefetcher::Parse(Root() + "/scenes/" + name + ".json", &e);
    if (!doc) {
        if (error) *error = e;
        Log::Error("scene \"" + name + "\" " + e);
        return nullptr;
    }
    return cache.emplace(name, std::move(doc)).first->second.get();
}

void SceneLoader::Prefetch(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!Cache().count(name)) missing.push_back(name);
    if (!missing.empty()) Prefetcher().Queue(Root(), missing);
}

void SceneLoader::FinishPrefetch() { Prefetcher().Finish(); }

size_t SceneLoader::PrefetchedNotTaken() { return Prefetcher().Parsed(); }

void SceneLoader::ClearCache() {
    // Every pointer Document has returned is dead after this.
    Cache().clear();
    Prefetcher().Clear();
}

// Errors do not undo the build: the result can hold roots and errors together, so callers must
// look at both.
SceneLoader::Result SceneLoader::Build(World& world, const nlohmann::json& doc, const std::string& file,
                                       GameObject* parent) {
    Result result;
    Builder b{world};
    {
        // Holds back creation steps until the inner block ends, by which time references are
        // resolved. If the caller already has a scope open, they wait for that one.
        ConstructionScope scope(world);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            result.errors.push_back(file + ": expected { \"objects\": [ ... ] }");
            return result;
        }
        for (const auto& o : doc["objects"]) {
            std::string_view n = o.is_object() ? NameOf(o) : std::string_view("?");
            if (GameObject* g = b.BuildObject(o, file, parent, nullptr, Where{nullptr, n})) result.roots.push_back(g);
        }
        // Runs after all top-level entries, so a reference may point forward in the file or into
        // another root's subtree.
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
        // Document has already logged the failure, so it is only returned here.
        r.errors.push_back("scenes/" + name + ".json " + err);
        return r;
    }
    return Build(world, *doc, "scenes/" + name + ".json", parent);
}

GameObject* SceneLoader::Instantiate(World& world, const TemplateRef& ref, GameObject* parent) {
    if (!ref) {
        Log::Error("Instantiate: no template named");
        return nullptr;
    }
    Result r = Load(world, ref.name, parent);
    // The count is known only after building, so with two roots both have been made and are queued
    // for destruction. Errors alone do not fail the call: a single root is returned even if some
    // of its components were refused.
    if (r.roots.size() != 1) {
        Log::Error("template \"" + ref.name + "\" must hold exactly one root object");
        for (GameObject* g : r.roots) world.Destroy(g);
        return nullptr;
    }
    return r.roots.front();
}

} // namespace eng
