/*
 * Builds a JSON picture of the world by visiting every root's tree and letting registered
 * describers add to each active object's entry. Frame puts the frame count and time around that
 * tree. MakePrintable is a separate step that changes a finished dump in place; Frame does not run
 * it.
 */
#include "platform/app/StateDump.h"

#include "platform/text/OutsideText.h"

#include <cmath>
#include <vector>

namespace eng {
namespace {
// A static inside the function is built on first use, so describers can be added during static
// initialisation of other sources.
std::vector<StateDump::Describer>& Describers() {
    static std::vector<StateDump::Describer> d;
    return d;
}
double Round(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
} // namespace

void StateDump::AddDescriber(Describer d) { Describers().push_back(std::move(d)); }

nlohmann::json StateDump::Objects(const World& world) {
    nlohmann::json out = nlohmann::json::object();
    for (GameObject* root : world.Roots()) {
        root->Visit([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            nlohmann::json e;
            e["tag"] = o->tag;
            Vec3 p = o->transform.position();
            e["pos"] = {Round(p.x), Round(p.y)};
            e["active"] = true;
            // Describers run in the order they were added and after the basic fields, so they can
            // overwrite those.
            for (auto& d : Describers()) d(*o, e);
            std::string path = o->Path();
            // Siblings may share a name; later ones get an index suffix.
            if (out.contains(path)) {
                // Three siblings at "/List/Item" become "/List/Item", "/List/Item#1" and
                // "/List/Item#2", in visiting order.
                int n = 1;
                while (out.contains(path + "#" + std::to_string(n))) ++n;
                path += "#" + std::to_string(n);
            }
            out[path] = std::move(e);
        });
    }
    return out;
}

void StateDump::MakePrintable(nlohmann::json& dump) {
    if (dump.is_string()) {
        const auto& text = dump.get_ref<const std::string&>();
        if (!IsValidUtf8(text)) dump = EscapeInvalidUtf8(text);
    } else if (dump.is_array()) {
        for (auto& e : dump) MakePrintable(e);
    } else if (dump.is_object()) {
        bool keysValid = true;
        for (auto& [key, value] : dump.items()) {
            keysValid = keysValid && IsValidUtf8(key);
            MakePrintable(value);
        }
        if (keysValid) return;
        nlohmann::json fixed = nlohmann::json::object();
        // Keys cannot be changed in place, so the object is rebuilt, moving over values that are
        // already printable.
        for (auto& [key, value] : dump.items()) fixed[EscapeInvalidUtf8(key)] = std::move(value);
        dump = std::move(fixed);
    }
}

nlohmann::json StateDump::Frame(const World& world) {
    nlohmann::json j;
    j["frame"] = world.clock.frameCount;
    j["time"] = world.clock.time;
    j["objects"] = Objects(world);
    return j;
}

} // namespace eng
