#include "core/GameBoot.h"

#include "levels/Tuner.h"
#include "platform/scene/ComponentRegistry.h"

eng::GameHooks MakeGameHooks() {
    eng::GameHooks h;
    h.firstScene = "Game";
    h.registerComponents = [](eng::ComponentRegistry&) {};
    // Layouts name colours by palette entry: "palette:MAP:INDEX".
    eng::FieldReader::SetPaletteResolver([](int map, int index) -> std::optional<eng::Color> {
        if (map < 0 || map >= Tuner::MapCount || index < 0 || index >= Tuner::PaletteSize) return std::nullopt;
        return Tuner::UIColors[static_cast<size_t>(map)][static_cast<size_t>(index)];
    });
    h.dumpTables = [] {
        Tuner::BuildLevelTable();
        return Tuner::DumpTables();
    };
    return h;
}
