#pragma once
// Behaviours and engine components bind to scene data by type name. Each
// type registers a factory and a binder; the binder reads the component's
// JSON fields and asks for references, which are resolved after the whole
// tree is built (so a field may point at an object that comes later).
//
//   registry.Register<GameScene>("GameScene", [](GameScene& c, FieldReader& f) {
//       f.Ref("FadeImage", c.FadeImage);        // "/Canvas/FadeImage", "./Child", "~/InTemplate"
//       f.Read("speed", c.speed);
//   });
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A template (object tree file under assets/scenes/) named in scene data.
struct TemplateRef {
    std::string name; ///< e.g. "templates/Level"
    explicit operator bool() const { return !name.empty(); }
};

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, GameObject* self, GameObject* fileRoot, std::string file);

    /// The component's raw fields; the keys read through it must be marked with MarkRead.
    const nlohmann::json& Json() const { return m_fields; }
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    /// Counts `key` as read by a binder that takes it from Json().
    void MarkRead(const std::string& key) { Find(key); }
    /// Records a load error for every key no binder asked for ("type" names the
    /// component), so a misspelt key is not silently left at its default.
    void CheckAllRead();

    /// Plain values; a missing key leaves the field as constructed, a wrong
    /// type is a load error naming the key.
    void Read(const std::string& key, bool& out);
    void Read(const std::string& key, int& out);
    void Read(const std::string& key, float& out);
    void Read(const std::string& key, std::string& out);
    void Read(const std::string& key, Vec2& out);
    void Read(const std::string& key, Vec3& out);
    /// "#RRGGBB[AA]" or a palette entry "palette:MAP:INDEX[:ALPHA]" (alpha 0..1).
    void Read(const std::string& key, Color& out);
    void Read(const std::string& key, std::vector<int>& out);
    void Read(const std::string& key, std::vector<float>& out);
    void Read(const std::string& key, std::vector<std::string>& out);
    void Read(const std::string& key, std::vector<Color>& out);
    void Read(const std::string& key, TemplateRef& out);

    /// References by path: "/A/B" from the scene roots, "./X" from this
    /// object, "~/X" from the root of the file being loaded, "" or null for none.
    void Ref(const std::string& key, Handle<GameObject>& out);
    void Ref(const std::string& key, std::vector<Handle<GameObject>>& out);
    template <class T>
    void Ref(const std::string& key, Handle<T>& out) {
        RefWith(key, [&out](GameObject* g) { out = Handle<T>(g ? g->GetComponent<T>() : nullptr); return !g || out; },
                TypeNameOf<T>());
    }
    template <class T>
    void Ref(const std::string& key, std::vector<Handle<T>>& out) {
        RefListWith(key, [&out](size_t i, GameObject* g) {
            if (out.size() <= i) out.resize(i + 1);
            out[i] = Handle<T>(g ? g->GetComponent<T>() : nullptr);
            return !g || out[i];
        });
    }

    void Error(const std::string& message);
    const std::vector<std::string>& Errors() const { return m_errors; }

    /// Runs the deferred reference assignments; errors name file and path.
    void ResolveReferences(class World& world);

    static void SetPaletteResolver(std::function<std::optional<Color>(int map, int index)> resolver);

private:
    template <class T>
    static std::string TypeNameOf() { return "component"; }

    friend class SceneLoader;
    void RefWith(const std::string& key, std::function<bool(GameObject*)> assign, std::string what);
    void RefListWith(const std::string& key, std::function<bool(size_t, GameObject*)> assign);
    GameObject* Resolve(World& world, const std::string& path, bool& ok);
    std::string Where(const std::string& key) const;

    static constexpr size_t kNoList = static_cast<size_t>(-1);
    struct Pending {
        std::string key, path, what;
        std::function<bool(GameObject*)> assign; ///< a single reference
        size_t list = kNoList;                   ///< else an entry of this list of m_listAssigns
        size_t index = 0;                        ///< at this index
    };
    const nlohmann::json* Find(const std::string& key) const;
    const nlohmann::json& m_fields;
    // The values asked for, to tell the keys no binder reads.
    mutable std::vector<const nlohmann::json*> m_read;
    Handle<GameObject> m_self;
    Handle<GameObject> m_fileRoot;
    std::string m_file;
    std::vector<Pending> m_pending;
    std::vector<std::function<bool(size_t, GameObject*)>> m_listAssigns;
    std::vector<std::string> m_errors;
};

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Binder = std::function<void(Component&, FieldReader&)>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name, std::function<void(T&, FieldReader&)> bind = {}) {
        RegisterRaw(name, [] { return std::unique_ptr<Component>(new T()); },
                    [bind](Component& c, FieldReader& f) {
                        if (bind) bind(static_cast<T&>(c), f);
                    });
    }
    void RegisterRaw(const std::string& name, Factory factory, Binder binder);
    bool Has(const std::string& name) const { return m_types.count(name) != 0; }
    /// A new component of that type attached to the object, fields bound; null if unknown.
    Component* Create(const std::string& name, GameObject* owner, FieldReader& fields) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Factory factory;
        Binder binder;
    };
    std::map<std::string, Entry> m_types;
};

} // namespace eng
