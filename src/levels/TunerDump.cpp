/*
 * Turns the tables of Tuner into one JSON value, built from the inside out: DumpTables hands each
 * level table to ListJson, which calls LevelJson per level, which calls FloorJson per floor. Level
 * and floor floats go through Shortest on the way, and colours become hex text. The tables are
 * only read, and the finished value is returned for the caller to print or store. Objects of
 * nlohmann::json sort their keys, so the order of entries in the source does not show in the dump,
 * while arrays keep the order they are filled in.
 */
#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "levels/FloorKind.h"
#include "levels/Tuner.h"

// The tables as JSON for --dump-tables. Member names are the field names, so
// a dump reads against the code; pattern floors are in stored order (the
// reverse of play order), as the endless generator sees them.

namespace {

// The double that prints like the float does (1.2f dumps as 1.2, not 1.2000000476837158).
double Shortest(float v) {
    // Ample for the shortest text of any float, which stays under 20 characters even with sign and
    // exponent.
    char buf[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float. It
    // adds no terminator, so one byte is held back for the one strtod needs.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    // Falls back to the plain widened value, correct but with the long tail of digits.
    if (ec != std::errc{}) return v;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

nlohmann::json FloorJson(const floorData& f) {
    // A braced list made up only of pairs that start with a string becomes a JSON object, not an
    // array.
    return {
        {"ifRandomFloorType", f.ifRandomFloorType},
        {"ifRandom", f.ifRandom},
        {"specialIfRandom", f.specialIfRandom},
        {"ifRandomFall", f.ifRandomFall},
        {"ifRandomWind", f.ifRandomWind},
        {"windToLeft", f.windToLeft},
        {"darkStartplace", f.darkStartplace},
        {"fallType", f.fallType},
        {"ifDark", f.ifDark},
        {"ifWind", f.ifWind},
        {"ifEdge", f.ifEdge},
        {"FloorType", f.FloorType},
        {"nextFloor", Shortest(f.nextFloor)},
        {"specialPlace", Shortest(f.specialPlace)},
        {"place", Shortest(f.place)},
    };
}

nlohmann::json LevelJson(const levelData& l) {
    // Made an array up front, so a level without floors dumps as [] and not as null.
    auto floors = nlohmann::json::array();
    for (const auto& f : l.FloorList) floors.push_back(FloorJson(f));
    return {
        {"isBoss", l.isBoss},
        {"BasicSpeed", Shortest(l.BasicSpeed)},
        {"CupSize", Shortest(l.CupSize)},
        {"FastCupSpeed", Shortest(l.FastCupSpeed)},
        {"specialName", l.specialName},
        {"ifDark", l.ifDark},
        {"ifWind", l.ifWind},
        {"ifEdge", l.ifEdge},
        {"cocktailType", l.cocktailType},
        {"windZoneZigzag", l.windZoneZigzag},
        {"FloorList", floors},
    };
}

nlohmann::json ListJson(const std::vector<levelData>& list) {
    auto out = nlohmann::json::array();
    for (const auto& l : list) out.push_back(LevelJson(l));
    return out;
}

// Templated on the length, so text tables of different sizes share one function.
template <size_t N>
nlohmann::json Texts(const std::array<std::string_view, N>& texts) {
    auto out = nlohmann::json::array();
    // Copied into a string, so the JSON owns its text and does not depend on the table's storage.
    for (const auto t : texts) out.push_back(std::string(t));
    return out;
}

} // namespace

nlohmann::json Tuner::DumpTables() {
    auto palettes = nlohmann::json::array();
    for (const auto& palette : UIColors) {
        auto colours = nlohmann::json::array();
        for (const auto& c : palette) colours.push_back(c.ToHex());
        palettes.push_back(colours);
    }

    auto kindNames = nlohmann::json::object({{"level", nlohmann::json::array()}, {"endless", nlohmann::json::array()}});
    // Codes are visited from 0 without gaps, so a name's position in either array is its kind
    // code: a floor with FloorType 2 is named by element 2.
    for (int code = 0; code < FloorKind::Count; ++code) {
        kindNames["level"].push_back(std::string(FloorKind::LevelName(code)));
        kindNames["endless"].push_back(std::string(FloorKind::EndlessName(code)));
    }

    // Entries not wrapped in Shortest keep the JSON type that follows from their C++ type.
    const nlohmann::json constants = {
        {"screenAspect", Shortest(screenAspect)},
        {"basicBallForce", Shortest(basicBallForce)},
        {"highBallForce", Shortest(highBallForce)},
        {"narrowBallForce", Shortest(narrowBallForce)},
        {"PlayerCupTime", Shortest(PlayerCupTime)},
        {"PlayerCupFastTime", Shortest(PlayerCupFastTime)},
        {"PlayerCupSize", Shortest(PlayerCupSize)},
        {"MovingCupTime", Shortest(MovingCupTime)},
        {"PunchTime", Shortest(PunchTime)},
        {"tileAngle", Shortest(tileAngle)},
        {"delayTime", Shortest(delayTime)},
        {"flyFloor", flyFloor},
        {"springFloor", springFloor},
        {"rocketFloor", rocketFloor},
        {"RocketRate", RocketRate},
        {"SpringRate", SpringRate},
        {"SpringRateUnderHigh", SpringRateUnderHigh},
        {"comboNumber", comboNumber},
        {"rubberBandingType", rubberBandingType},
        {"infinityFloorCount", infinityFloorCount},
        {"DoubleNoFloorRate", DoubleNoFloorRate},
        {"LeftNoFloorRate", LeftNoFloorRate},
        {"RightNoFloorRate", RightNoFloorRate},
        {"BossStartAt", BossStartAt},
        {"unleashTheEvilLevel", unleashTheEvilLevel},
        {"environmentFloor", environmentFloor},
        {"DoubleFloorRate", DoubleFloorRate},
        {"SpecialCupRate", SpecialCupRate},
        {"AllFastWheelFloor", AllFastWheelFloor},
        {"interstitialShowLogic", interstitialShowLogic},
        {"Tuned", Tuned},
    };

    const nlohmann::json texts = {
        {"MapTitleText", Texts(MapTitleText)},
        {"JohnOrFBText", Texts(JohnOrFBText)},
        {"FBTitleText", Texts(FBTitleText)},
        {"FBText", Texts(FBText)},
        {"ShareText", Texts(ShareText)},
    };

    return {
        {"LevelList", ListJson(LevelList)},
        {"EndlessList", ListJson(EndlessList)},
        {"UIColors", palettes},
        {"FloorKind", kindNames},
        {"constants", constants},
        {"texts", texts},
    };
}
