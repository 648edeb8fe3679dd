/*
 * Turns the JSON fields of a scene component into values on a live object, in two passes.
 * ComponentRegistry builds and attaches the component, then runs its binder, which calls Read and
 * Ref on a FieldReader. Read stores a value at once, while Ref only queues a path with a callback
 * that ResolveReferences runs later. The lookups share Find, which notes each value asked for so
 * that CheckAllRead can name the leftover keys. Problems found on the way are gathered as texts in
 * m_errors, so one load can report several.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/Log.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace eng {
namespace {
// A function-local static is built on first use, so a resolver can be set even during static
// initialisation. All readers share this one.
std::function<std::optional<Color>(int, int)>& PaletteResolver() {
    static std::function<std::optional<Color>(int, int)> r;
    return r;
}

// Empty means "not a colour", which the callers turn into a load error. That includes a palette
// text met before a resolver is set.
std::optional<Color> ParseColor(const std::string& s) {
    if (s.rfind("palette:", 0) == 0) {
        int map = -1, index = -1;
        float alpha = 1;
        // The 8 skips "palette:". For "palette:2:5" n is 2 and the entry keeps its own alpha; for
        // "palette:2:5:0.5" n is 3 and alpha becomes 0.5.
        const int n = std::sscanf(s.c_str() + 8, "%d:%d:%f", &map, &index, &alpha);
        // Written as a negated range so that a NaN alpha, which fails both comparisons, is refused
        // too.
        if (n < 2 || (n == 3 && !(alpha >= 0 && alpha <= 1))) return std::nullopt;
        if (!PaletteResolver()) return std::nullopt;
        std::optional<Color> c = PaletteResolver()(map, index);
        // An optional third part overrides the entry's alpha (a flash at rest).
        if (c && n == 3) c->a = alpha;
        return c;
    }
    return Color::FromHex(s);
}
} // namespace

// Keeps a reference to the JSON, and m_read holds pointers into it, so the document must outlive
// the reader and stay unchanged while it is in use.
FieldReader::FieldReader(const nlohmann::json& fields, GameObject* self, GameObject* fileRoot, std::string file)
    : m_fields(fields), m_self(self), m_fileRoot(fileRoot), m_file(std::move(file)) {}

void FieldReader::SetPaletteResolver(std::function<std::optional<Color>(int, int)> resolver) {
    PaletteResolver() = std::move(resolver);
}

// Can run long after binding, from ResolveReferences, hence the "?" for an object that no longer
// exists.
std::string FieldReader::Where(const std::string& key) const {
    GameObject* s = m_self.Get();
    return m_file + ": " + (s ? s->Path() : std::string("?")) + " field \"" + key + "\"";
}

void FieldReader::Error(const std::string& message) { m_errors.push_back(m_file + ": " + message); }

// Stamps out one Read overload per type; #Type puts the C++ name in the message, as in "expected
// int". The check runs before get, which would otherwise throw on a mismatch or quietly convert a
// number.
#define TZ_READ_SCALAR(Type, check)                                          \
    void FieldReader::Read(const std::string& key, Type& out) {              \
        const nlohmann::json* found = Find(key);                             \
        if (!found) return;                                                  \
        const auto& v = *found;                                              \
        if (!(check)) {                                                      \
            m_errors.push_back(Where(key) + ": expected " #Type);             \
            return;                                                          \
        }                                                                    \
        out = v.get<Type>();                                                 \
    }
// A float field takes 3 as well as 3.5, but an int field refuses 3.0, since the JSON library
// stores that as a floating-point number.
TZ_READ_SCALAR(bool, v.is_boolean())
TZ_READ_SCALAR(int, v.is_number_integer())
TZ_READ_SCALAR(float, v.is_number())
TZ_READ_SCALAR(std::string, v.is_string())
#undef TZ_READ_SCALAR

void FieldReader::Read(const std::string& key, Vec2& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        m_errors.push_back(Where(key) + ": expected [x, y]");
        return;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
}

void FieldReader::Read(const std::string& key, Vec3& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        m_errors.push_back(Where(key) + ": expected [x, y] or [x, y, z]");
        return;
    }
    // Two numbers are enough: [4, 5] gives (4, 5, 0).
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
}

void FieldReader::Read(const std::string& key, Color& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    // Stays empty both for a value that is not text and for text that does not parse, so the two
    // share one error, with dump showing the value as written.
    std::optional<Color> c;
    if (v.is_string()) c = ParseColor(v.get<std::string>());
    if (!c) {
        m_errors.push_back(Where(key) + ": not a colour: " + v.dump());
        return;
    }
    out = *c;
}

void FieldReader::Read(const std::string& key, std::vector<int>& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array()) return m_errors.push_back(Where(key) + ": expected a list of whole numbers");
    // The list replaces the defaults instead of adding to them. It is emptied only once the value
    // is known to be a list, so a missing key or a single number leaves the defaults alone.
    out.clear();
    for (const auto& e : v) {
        if (!e.is_number_integer()) return m_errors.push_back(Where(key) + ": expected a list of whole numbers");
        out.push_back(e.get<int>());
    }
}

void FieldReader::Read(const std::string& key, std::vector<float>& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array()) return m_errors.push_back(Where(key) + ": expected a list of numbers");
    out.clear();
    for (const auto& e : v) {
        if (!e.is_number()) return m_errors.push_back(Where(key) + ": expected a list of numbers");
        out.push_back(e.get<float>());
    }
}

void FieldReader::Read(const std::string& key, std::vector<std::string>& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array()) return m_errors.push_back(Where(key) + ": expected a list of texts");
    out.clear();
    for (const auto& e : v) {
        if (!e.is_string()) return m_errors.push_back(Where(key) + ": expected a list of texts");
        out.push_back(e.get<std::string>());
    }
}

void FieldReader::Read(const std::string& key, std::vector<Color>& out) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array()) return m_errors.push_back(Where(key) + ": expected a list of colours");
    out.clear();
    for (const auto& e : v) {
        std::optional<Color> c;
        if (e.is_string()) c = ParseColor(e.get<std::string>());
        if (!c) return m_errors.push_back(Where(key) + ": not a colour: " + e.dump());
        out.push_back(*c);
    }
}

// Goes through the text overload, which reports a wrong type. An empty text leaves the name as
// constructed.
void FieldReader::Read(const std::string& key, TemplateRef& out) {
    std::string name;
    Read(key, name);
    if (!name.empty()) out.name = name;
}

// The lookup itself marks the key as read, even when the caller then rejects the value, so a wrong
// type is not also reported as an unknown field. m_read is mutable because Has, a const method,
// comes through here too.
const nlohmann::json* FieldReader::Find(const std::string& key) const {
    auto it = m_fields.find(key);
    if (it == m_fields.end()) return nullptr;
    m_read.push_back(&*it);
    return &*it;
}

void FieldReader::CheckAllRead() {
    // Iterator keys exist only for JSON objects; calling key() on a list's iterator would throw.
    if (!m_fields.is_object()) return;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (it.key() == "type") continue;
        // Compares addresses, not names: Find stored a pointer to this same value inside m_fields.
        if (std::find(m_read.begin(), m_read.end(), &*it) != m_read.end()) continue;
        m_errors.push_back(Where(it.key()) + ": no such field (misspelt, or not read by this component)");
    }
}

void FieldReader::RefWith(const std::string& key, std::function<bool(GameObject*)> assign, std::string what) {
    const nlohmann::json* v = Find(key);
    // A missing or null reference queues nothing, so the field keeps its constructed value. An
    // empty path is queued and later assigns null.
    if (!v || v->is_null()) return;
    if (!v->is_string()) return m_errors.push_back(Where(key) + ": expected a path");
    m_pending.push_back({key, v->get<std::string>(), std::move(what), std::move(assign)});
}

void FieldReader::Ref(const std::string& key, Handle<GameObject>& out) {
    // The callback holds a reference to the component's field, so the component must stay alive
    // and in place until ResolveReferences has run. It returns true because any object will do
    // here; the typed Ref returns false when the object lacks the component.
    RefWith(key, [&out](GameObject* g) { out = Handle<GameObject>(g); return true; }, "object");
}

void FieldReader::RefListWith(const std::string& key, std::function<bool(size_t, GameObject*)> assign) {
    const nlohmann::json* found = Find(key);
    if (!found) return;
    const auto& v = *found;
    if (!v.is_array()) return m_errors.push_back(Where(key) + ": expected a list of paths");
    // One assignment for the whole list; each entry keeps only its index.
    const size_t list = m_listAssigns.size();
    m_listAssigns.push_back(std::move(assign));
    m_pending.reserve(m_pending.size() + v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].is_null()) {
            // A null entry still takes its place, so ["./A", null, "./B"] fills slots 0, 1 and 2
            // with slot 1 empty.
            m_pending.push_back({key, "", "object", {}, list, i});
            continue;
        }
        if (!v[i].is_string()) return m_errors.push_back(Where(key) + ": expected a list of paths");
        m_pending.push_back({key, v[i].get<std::string>(), "object", {}, list, i});
    }
}

void FieldReader::Ref(const std::string& key, std::vector<Handle<GameObject>>& out) {
    RefListWith(key, [&out](size_t i, GameObject* g) {
        // Grows on demand, so an entry that failed to resolve before this one is left as a default
        // handle and later entries keep their positions.
        if (out.size() <= i) out.resize(i + 1);
        out[i] = Handle<GameObject>(g);
        return true;
    });
}

// A null result has two meanings, told apart by ok: true for an empty path, which asks for no
// object, and false for a path that leads nowhere.
GameObject* FieldReader::Resolve(World& world, const std::string& path, bool& ok) {
    ok = true;
    if (path.empty()) return nullptr;
    GameObject* found = nullptr;
    if (path.rfind("./", 0) == 0 || path == ".") {
        GameObject* s = m_self.Get();
        // For "./Panel/Title" the search below this object gets "Panel/Title"; a lone "." is the
        // object itself.
        found = s ? (path == "." ? s : s->Find(path.substr(2))) : nullptr;
    } else if (path.rfind("~/", 0) == 0 || path == "~") {
        GameObject* r = m_fileRoot.Get();
        found = r ? (path == "~" ? r : r->Find(path.substr(2))) : nullptr;
    } else if (path.front() == '/') {
        found = world.Find(path);
    } else {
        m_errors.push_back(m_file + ": reference \"" + path + "\" must start with '/', './' or '~/'");
        ok = false;
        return nullptr;
    }
    ok = found != nullptr;
    return found;
}

void FieldReader::ResolveReferences(World& world) {
    for (auto& p : m_pending) {
        bool ok = true;
        GameObject* g = Resolve(world, p.path, ok);
        if (!ok) {
            // Resolve has already reported a path with a wrong prefix, quoting it, so finding the
            // path in the last error avoids a second message.
            if (m_errors.empty() || m_errors.back().find(p.path) == std::string::npos)
                m_errors.push_back(Where(p.key) + ": no object at \"" + p.path + "\"");
            continue;
        }
        // List entries carry an empty assign, and calling that would throw; kNoList marks those
        // with a callback of their own.
        const bool assigned = p.list != kNoList ? m_listAssigns[p.list](p.index, g) : p.assign(g);
        if (!assigned) m_errors.push_back(Where(p.key) + ": \"" + p.path + "\" has no " + p.what + " of the needed type");
    }
    // Cleared together, since pending entries index into m_listAssigns. A second call then finds
    // nothing to do, and the references to component fields are let go.
    m_pending.clear();
    m_listAssigns.clear();
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

// Registering a name again replaces its earlier factory and binder.
void ComponentRegistry::RegisterRaw(const std::string& name, Factory factory, Binder binder) {
    m_types[name] = Entry{std::move(factory), std::move(binder)};
}

Component* ComponentRegistry::Create(const std::string& name, GameObject* owner, FieldReader& fields) const {
    auto it = m_types.find(name);
    // An unknown name adds no error to the reader; the caller learns of it only from the null.
    if (it == m_types.end()) return nullptr;
    std::unique_ptr<Component> c = it->second.factory();
    c->m_typeName = name;
    // Ownership passes to the object here, so the binder works through the raw pointer.
    Component* raw = owner->AddComponentRaw(std::move(c));
    it->second.binder(*raw, fields);
    // Must follow the binder, or its keys would all count as unread. References need not be
    // resolved yet, because Ref marks its key when it queues.
    fields.CheckAllRead();
    return raw;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, _] : m_types) out.push_back(k);
    return out;
}

} // namespace eng
