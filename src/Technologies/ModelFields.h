#pragma once
// One field table per persistent record drives both of its text forms:
//   JSON: one object, member names = field names; nested records are objects,
//         lists are arrays, dates are "YYYY-MM-DDTHH:MM:SSZ" strings.
//   XML:  a root element named after the record, one child element per field.
// Reading starts from the record as constructed: members the record does not
// know are ignored, missing ones keep their defaults, and getter-only members
// are written but skipped. A member of the wrong type fails the whole read
// (ModelReadError naming the field), so a caller never sees half a record.
//
//   const ModelFieldTable<GameDb>& GameDb::Fields() {
//       static const auto t = ModelFieldTable<GameDb>()
//           .Add("GameLevel", &GameDb::GameLevel)
//           .Add("levelList", &GameDb::levelList);
//       return t;
//   }
#include "Technologies/ModelCodec.h"
#include "platform/text/OutsideText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

template <class R>
class ModelFieldTable {
public:
    struct Field {
        std::string name;
        std::function<nlohmann::json(const R&)> toJson;
        std::function<void(const R&, std::string&)> writeJson; ///< the same as text, without a tree
        std::function<void(const nlohmann::json&, R&)> fromJson; ///< empty for getter-only members
        std::function<void(const R&, eng::XmlNode&)> toXml;      ///< empty: not in the XML form
        std::function<void(const eng::XmlNode&, R&)> fromXml;
    };

    template <class M>
    ModelFieldTable&& Add(const char* name, M R::*member) && {
        Field f;
        f.name = name;
        f.toJson = [member](const R& r) { return ModelCodec<M>::ToJson(r.*member); };
        f.writeJson = [member](const R& r, std::string& out) { ModelCodec<M>::WriteJson(r.*member, out); };
        f.fromJson = [member](const nlohmann::json& j, R& r) { ModelCodec<M>::FromJson(j, r.*member); };
        f.toXml = [member](const R& r, eng::XmlNode& n) { ModelCodec<M>::ToXml(r.*member, n); };
        f.fromXml = [member](const eng::XmlNode& n, R& r) { ModelCodec<M>::FromXml(n, r.*member); };
        fields.push_back(std::move(f));
        return std::move(*this);
    }

    /// Leaves the last added field out of the XML form (JSON only).
    ModelFieldTable&& NotInXml() && {
        fields.back().toXml = nullptr;
        fields.back().fromXml = nullptr;
        return std::move(*this);
    }

    /// A computed value: written into the JSON form, skipped when read.
    template <class F>
    ModelFieldTable&& Getter(const char* name, F get) && {
        Field f;
        f.name = name;
        f.toJson = [get](const R& r) {
            auto v = get(r);
            return ModelCodec<decltype(v)>::ToJson(v);
        };
        f.writeJson = [get](const R& r, std::string& out) { ModelCodec<decltype(get(r))>::WriteJson(get(r), out); };
        fields.push_back(std::move(f));
        return std::move(*this);
    }

    std::vector<Field> fields;
};

template <class R>
nlohmann::json ModelToJson(const R& r) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& f : R::Fields().fields) j[f.name] = f.toJson(r);
    return j;
}

/// Each member's quoted name and colon, made once: a record is written at
/// every pause, a list of them thousands of times over.
template <class R>
const std::vector<std::string>& ModelJsonKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& f : R::Fields().fields) {
            std::string key;
            modelcodec::AppendString(key, f.name);
            key += ':';
            k.push_back(std::move(key));
        }
        return k;
    }();
    return keys;
}

/// Appends the record's JSON object, members in table order.
template <class R>
void ModelWriteJson(const R& r, std::string& out) {
    const auto& fields = R::Fields().fields;
    const auto& keys = ModelJsonKeys<R>();
    out += '{';
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += keys[i];
        fields[i].writeJson(r, out);
    }
    out += '}';
}

/// The record as compact JSON text (what the model store stores).
template <class R>
std::string ModelToJsonText(const R& r) {
    std::string out;
    out.reserve(256);
    ModelWriteJson(r, out);
    return out;
}

template <class R>
void ModelFromJson(const nlohmann::json& j, R& r) {
    if (!j.is_object()) throw ModelReadError(std::string(R::TypeName) + " is not a JSON object");
    for (const auto& f : R::Fields().fields) {
        auto it = j.find(f.name);
        if (it == j.end() || !f.fromJson) continue;
        try {
            f.fromJson(*it, r);
        } catch (const ModelReadError& e) {
            throw ModelReadError(f.name + ": " + e.what());
        }
    }
}

template <class R>
void ModelFieldsToXml(const R& r, eng::XmlNode& n) {
    for (const auto& f : R::Fields().fields)
        if (f.toXml) f.toXml(r, n.Add(eng::XmlNode(f.name)));
}

template <class R>
eng::XmlNode ModelToXml(const R& r, const std::string& elementName = R::TypeName) {
    eng::XmlNode n(elementName);
    ModelFieldsToXml(r, n);
    return n;
}

template <class R>
void ModelFromXml(const eng::XmlNode& n, R& r) {
    for (const auto& f : R::Fields().fields) {
        const eng::XmlNode* c = n.Child(f.name);
        if (!c || !f.fromXml) continue;
        try {
            f.fromXml(*c, r);
        } catch (const ModelReadError& e) {
            throw ModelReadError(f.name + ": " + e.what());
        }
    }
}

/// A record read from JSON text; throws ModelReadError for bad text or types.
template <class R>
R ModelFromJsonText(const std::string& text) {
    std::string error;
    std::optional<nlohmann::json> j = eng::ParseOutsideJson(text, false, &error);
    if (!j) throw ModelReadError(error);
    R r;
    ModelFromJson(*j, r);
    return r;
}

/// A record read from an XML document whose root is the record's element.
template <class R>
R ModelFromXmlText(const std::string& text) {
    std::string error;
    auto root = eng::XmlNode::Parse(text, &error);
    if (!root) throw ModelReadError("not valid XML: " + error);
    if (root->name != R::TypeName) throw ModelReadError("root element is <" + root->name + ">, not <" + R::TypeName + ">");
    R r;
    ModelFromXml(*root, r);
    return r;
}

// A nested record: an object in JSON, an element with one child per field in XML.
template <class R>
    requires requires { R::Fields(); }
struct ModelCodec<R> {
    static nlohmann::json ToJson(const R& r) { return ModelToJson(r); }
    static void FromJson(const nlohmann::json& j, R& r) {
        R fresh;
        ModelFromJson(j, fresh);
        r = std::move(fresh);
    }
    static void ToXml(const R& r, eng::XmlNode& n) { ModelFieldsToXml(r, n); }
    static void WriteJson(const R& r, std::string& out) { ModelWriteJson(r, out); }
    static void FromXml(const eng::XmlNode& n, R& r) {
        R fresh;
        ModelFromXml(n, fresh);
        r = std::move(fresh);
    }
    static std::string XmlItemName() { return R::TypeName; }
};
