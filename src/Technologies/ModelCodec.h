/*
 * Gives each supported field type a ModelCodec specialisation with the same static functions: to
 * and from a JSON value, to and from an XML node, straight to JSON text, and the element name used
 * for list items. Callers choose the codec by the field's type at compile time. The list codecs
 * hand each item to the item type's codec, so lists nest to any depth. Scalar codecs lean on the
 * modelcodec functions for text and range checks, and refused input surfaces as ModelReadError.
 */
#pragma once
// How one field type becomes JSON and XML and back (see ModelFields.h).
// Floats are written in their shortest exact form (0.7f as 0.7), so a value
// read back is the value written.
#include "platform/text/OutsideText.h"
#include "platform/xml/XmlNode.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// List and record readers catch exactly this type to put the place in front of the message, as in
// "levelList: [3] expected a string". Any other exception passes through without that path.
class ModelReadError : public std::runtime_error {
public:
    explicit ModelReadError(const std::string& what) : std::runtime_error(what) {}
};

using ModelTime = std::chrono::system_clock::time_point;

namespace modelcodec {
// Null for infinity and NaN, as in AppendReal and AppendFloat.
nlohmann::json FloatJson(float v);
std::string FloatText(float v);
std::string DoubleText(double v);
/// "YYYY-MM-DDTHH:MM:SSZ"; whole seconds.
std::string TimeText(ModelTime t);
/// Appends JSON text of one value (the fast path of stored records).
void AppendInteger(std::string& out, int64_t v);
void AppendReal(std::string& out, double v);
void AppendFloat(std::string& out, float v);
void AppendString(std::string& out, const std::string& s);
// Throws ModelReadError for text that is no date; years that a time point cannot hold are moved to
// the nearest edge.
ModelTime ParseTime(const std::string& s);
/// Strict text parsers for the XML form; throw ModelReadError.
int64_t ParseInteger(const std::string& s, int64_t lo, int64_t hi);
double ParseReal(const std::string& s);
bool ParseBool(const std::string& s);
// Both bounds are inclusive. A float with no fraction, such as 3.0, is accepted.
int64_t JsonInteger(const nlohmann::json& j, int64_t lo, int64_t hi);
double JsonReal(const nlohmann::json& j);
} // namespace modelcodec

// Declared without a body, so a field of an unsupported type fails to compile instead of being
// stored wrongly.
template <class T>
struct ModelCodec; // specialised per field type

// Whole numbers of the different widths; bool has its own codec, since it is stored as true or
// false.
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct ModelCodec<I> {
    static nlohmann::json ToJson(I v) { return v; }
    static void FromJson(const nlohmann::json& j, I& v) {
        v = static_cast<I>(modelcodec::JsonInteger(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    static void ToXml(I v, eng::XmlNode& n) { n.text = std::to_string(v); }
    static void WriteJson(I v, std::string& out) { modelcodec::AppendInteger(out, static_cast<int64_t>(v)); }
    static void FromXml(const eng::XmlNode& n, I& v) {
        v = static_cast<I>(modelcodec::ParseInteger(n.text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    // Only the size counts: a 2-byte or an unsigned 4-byte type is named int as well.
    static std::string XmlItemName() { return sizeof(I) > 4 ? "long" : "int"; }
};

template <>
struct ModelCodec<bool> {
    static nlohmann::json ToJson(bool v) { return v; }
    static void FromJson(const nlohmann::json& j, bool& v) {
        // Stricter than the XML form: the number 1 is refused here, while ParseBool takes the text
        // 1.
        if (!j.is_boolean()) throw ModelReadError("expected true or false");
        v = j.get<bool>();
    }
    static void ToXml(bool v, eng::XmlNode& n) { n.text = v ? "true" : "false"; }
    static void WriteJson(bool v, std::string& out) { out += v ? "true" : "false"; }
    static void FromXml(const eng::XmlNode& n, bool& v) { v = modelcodec::ParseBool(n.text); }
    static std::string XmlItemName() { return "boolean"; }
};

template <>
struct ModelCodec<float> {
    static nlohmann::json ToJson(float v) { return modelcodec::FloatJson(v); }
    // Narrowing undoes the widening of FloatJson: the double 0.7 rounds back to 0.7f.
    static void FromJson(const nlohmann::json& j, float& v) { v = static_cast<float>(modelcodec::JsonReal(j)); }
    static void ToXml(float v, eng::XmlNode& n) { n.text = modelcodec::FloatText(v); }
    static void WriteJson(float v, std::string& out) { modelcodec::AppendFloat(out, v); }
    static void FromXml(const eng::XmlNode& n, float& v) { v = static_cast<float>(modelcodec::ParseReal(n.text)); }
    static std::string XmlItemName() { return "float"; }
};

template <>
struct ModelCodec<double> {
    // Infinity and NaN stay in the tree, and nlohmann prints them as null, the text AppendReal
    // writes.
    static nlohmann::json ToJson(double v) { return v; }
    static void FromJson(const nlohmann::json& j, double& v) { v = modelcodec::JsonReal(j); }
    static void ToXml(double v, eng::XmlNode& n) { n.text = modelcodec::DoubleText(v); }
    static void WriteJson(double v, std::string& out) { modelcodec::AppendReal(out, v); }
    static void FromXml(const eng::XmlNode& n, double& v) { v = modelcodec::ParseReal(n.text); }
    static std::string XmlItemName() { return "double"; }
};

template <>
struct ModelCodec<std::string> {
    // Cleaned before it enters the tree, because nlohmann's dump throws by default on bytes that
    // are no UTF-8.
    static nlohmann::json ToJson(const std::string& v) { return eng::IsValidUtf8(v) ? v : eng::ReplaceInvalidUtf8(v); }
    static void FromJson(const nlohmann::json& j, std::string& v) {
        // Null reads as an empty string, just as it reads as an empty list below.
        if (j.is_null()) v.clear();
        else if (!j.is_string()) throw ModelReadError("expected a string");
        else v = j.get<std::string>();
    }
    static void ToXml(const std::string& v, eng::XmlNode& n) { n.text = v; }
    static void WriteJson(const std::string& v, std::string& out) { modelcodec::AppendString(out, v); }
    // Downloads arrive as XML: bytes that are no UTF-8 are cleaned here, so
    // no stored record can carry them.
    static void FromXml(const eng::XmlNode& n, std::string& v) {
        v = eng::IsValidUtf8(n.text) ? n.text : eng::ReplaceInvalidUtf8(n.text);
    }
    static std::string XmlItemName() { return "string"; }
};

// Stored in whole seconds, so a time with a fraction does not read back equal.
template <>
struct ModelCodec<ModelTime> {
    static nlohmann::json ToJson(ModelTime v) { return modelcodec::TimeText(v); }
    static void FromJson(const nlohmann::json& j, ModelTime& v) {
        if (!j.is_string()) throw ModelReadError("expected a date string");
        v = modelcodec::ParseTime(j.get<std::string>());
    }
    static void ToXml(ModelTime v, eng::XmlNode& n) { n.text = modelcodec::TimeText(v); }
    // A date is a JSON string; AppendString supplies the quotes.
    static void WriteJson(ModelTime v, std::string& out) { modelcodec::AppendString(out, modelcodec::TimeText(v)); }
    static void FromXml(const eng::XmlNode& n, ModelTime& v) { v = modelcodec::ParseTime(n.text); }
    static std::string XmlItemName() { return "dateTime"; }
};

// Items must be default-constructible, since reading fills a list made at full size.
// std::vector<bool> does not fit: its elements cannot bind to the bool& that the item codec takes.
template <class E>
struct ModelCodec<std::vector<E>> {
    static nlohmann::json ToJson(const std::vector<E>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const E& e : v) a.push_back(ModelCodec<E>::ToJson(e));
        return a;
    }
    static void FromJson(const nlohmann::json& j, std::vector<E>& v) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) throw ModelReadError("expected an array");
        // Filled aside and moved in at the end, so a bad item leaves v as it was.
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                ModelCodec<E>::FromJson(j[i], out[i]);
            } catch (const ModelReadError& e) {
                // Each level adds its own index, so a bad number in a list of lists reads "[2] [0]
                // expected a whole number".
                throw ModelReadError("[" + std::to_string(i) + "] " + e.what());
            }
        }
        v = std::move(out);
    }
    static void WriteJson(const std::vector<E>& v, std::string& out) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            ModelCodec<E>::WriteJson(v[i], out);
        }
        out += ']';
    }
    static void ToXml(const std::vector<E>& v, eng::XmlNode& n) {
        // One child element per item, named after the item type; an empty list adds no children.
        for (const E& e : v) ModelCodec<E>::ToXml(e, n.Add(eng::XmlNode(ModelCodec<E>::XmlItemName())));
    }
    // Each child is taken as an item by position, whatever its element name. No children give an
    // empty list.
    static void FromXml(const eng::XmlNode& n, std::vector<E>& v) {
        std::vector<E> out(n.children.size());
        for (size_t i = 0; i < n.children.size(); ++i) ModelCodec<E>::FromXml(n.children[i], out[i]);
        v = std::move(out);
    }
    // A list of int is ArrayOfInt, and a list of those ArrayOfArrayOfInt.
    static std::string XmlItemName() {
        std::string item = ModelCodec<E>::XmlItemName();
        item[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        return "ArrayOf" + item;
    }
};

/// A list that another record owns: written as that list, so an upload record
/// can share the saved game's lists instead of copying them. Until pointed
/// elsewhere it holds a list of its own.
template <class E>
class ModelListRef {
public:
    ModelListRef() : m_own(std::make_shared<std::vector<E>>()), m_list(m_own.get()) {}
    explicit ModelListRef(std::vector<E> initial)
        : m_own(std::make_shared<std::vector<E>>(std::move(initial))), m_list(m_own.get()) {}
    // A copy refers to the same list, so a change through one shows in the other. Declaring the
    // copies also suppresses the implicit moves: std::move copies, and the source keeps a usable
    // m_list.
    ModelListRef(const ModelListRef& o) = default;
    ModelListRef& operator=(const ModelListRef& o) = default;

    /// Shares `list`; `owner` keeps its holder alive as long as this reference is.
    void Share(std::vector<E>& list, std::shared_ptr<const void> owner) {
        // The own list is let go here, though copies made earlier still hold it. With a null owner
        // nothing keeps `list` alive but the caller.
        m_owner = std::move(owner);
        m_own.reset();
        m_list = &list;
    }
    // A const reference still gives a writable list: const covers which list is meant, not its
    // contents.
    std::vector<E>& operator*() const { return *m_list; }
    std::vector<E>* operator->() const { return m_list; }
    const std::vector<E>* Get() const { return m_list; }

private:
    // Must stay declared before m_list, whose initialiser reads it. Empty once Share has been
    // called.
    std::shared_ptr<std::vector<E>> m_own;
    std::shared_ptr<const void> m_owner;
    // Never null and never owning: it points into m_own's list or at the shared one.
    std::vector<E>* m_list;
};

template <class E>
struct ModelCodec<ModelListRef<E>> {
    static nlohmann::json ToJson(const ModelListRef<E>& v) { return ModelCodec<std::vector<E>>::ToJson(*v); }
    // Reads into the list referred to, so after Share the owning record's list is what gets
    // replaced.
    static void FromJson(const nlohmann::json& j, ModelListRef<E>& v) { ModelCodec<std::vector<E>>::FromJson(j, *v); }
    static void WriteJson(const ModelListRef<E>& v, std::string& out) { ModelCodec<std::vector<E>>::WriteJson(*v, out); }
    static void ToXml(const ModelListRef<E>& v, eng::XmlNode& n) { ModelCodec<std::vector<E>>::ToXml(*v, n); }
    static void FromXml(const eng::XmlNode& n, ModelListRef<E>& v) { ModelCodec<std::vector<E>>::FromXml(n, *v); }
    static std::string XmlItemName() { return ModelCodec<std::vector<E>>::XmlItemName(); }
};
