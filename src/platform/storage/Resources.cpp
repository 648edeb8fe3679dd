/*
 * Reads a packaged JSON file as raw text without parsing it. Each failure returns nullopt, with
 * the reason written to the caller's string if one was given.
 */
#include "platform/storage/Resources.h"

#include "platform/scene/SceneLoader.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace eng {

std::optional<std::string> Resources::LoadText(std::string_view name, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (name.empty()) return fail("no resource name");
    // Refusing '/' and '.' keeps the path inside the resources folder: "../x" fails at its first
    // character. The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return fail("resource name \"" + std::string(name) + "\" is not a plain name");
    std::string file = SceneLoader::AssetsRoot() + "/resources/" + std::string(name) + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("resource \"" + std::string(name) + "\" not found (resources/" + std::string(name) + ".json)");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return fail("resource \"" + std::string(name) + "\" could not be read");
    return ss.str();
}

} // namespace eng
