/*
 * Keeps the game's tuning in static state and fills the parts that depend on the design table, the
 * screen or the score. Awake sets the screen width and leads through OnCreate to BuildLevelTable,
 * which parses both tables before replacing either list. The map helpers take the boss cut from a
 * hook or the default, check it, clamp the level and then search the cut. CupSpeed,
 * CupSpeedInfinity and RestoreLevelCupSpeeds write the same two sweep times, so whichever ran last
 * decides the values in force.
 */
#include "levels/Tuner.h"

#include <algorithm>
#include <string>

#include "levels/LevelDesignTable.h"
#include "levels/LevelTableError.h"
#include "levels/LevelTableParser.h"
#include "platform/Log.h"
#include "platform/ui/Screen.h"

namespace {

// Used by both the initial screenAspect and ScreenAspectFor, so the start value and later ones
// share one scale.
constexpr float kReferenceHeight = 2272;

// Palettes as the design lists them: one row per palette index, one column
// per map. Bytes RRGGBB; every colour is opaque.
constexpr std::array<std::array<uint32_t, Tuner::MapCount>, Tuner::PaletteSize> kPaletteRows{{
    /*  0 */ {0x1CB58D, 0xF5ECB9, 0x7FF6F0, 0xE1395A, 0xFFEB5F, 0x58DAA7, 0xF15941, 0xF674A3, 0xD2D2D2},
    /*  1 */ {0xF17145, 0xE14328, 0xFF542C, 0xFFFFFF, 0x538AEA, 0xFF6F64, 0x00BEF1, 0x69F8D3, 0xF65629},
    /*  2 */ {0xF27044, 0xE14328, 0x008D89, 0xE1395A, 0x5389E9, 0x58DAA7, 0x00BDF1, 0xF674A3, 0xF55629},
    /*  3 */ {0x1CB58D, 0xF5ECB9, 0xFF542C, 0xE4786A, 0xFFEB5F, 0xFF6F64, 0xF05941, 0x69F8D3, 0xE1DD3B},
    /*  4 */ {0xF27044, 0xE14328, 0x008D89, 0x5389E9, 0x5389E9, 0x58DAA7, 0x00BDF1, 0xF674A3, 0xF55629},
    /*  5 */ {0x1CB58D, 0xF5ECB9, 0xFF542C, 0xE4786A, 0xFFEB5F, 0xFF6F64, 0xF05941, 0x69F8D3, 0xE1DD3B},
    /*  6 */ {0x1CB58D, 0xE14328, 0x008D89, 0xE1395A, 0x5389E9, 0x58DAA7, 0xF05941, 0xF674A3, 0xD1D1D1},
    /*  7 */ {0x008278, 0x981F23, 0x005954, 0x931C44, 0x275FAF, 0x1F9361, 0xC43323, 0xC53C74, 0x878787},
    /*  8 */ {0xF17145, 0xF5ECB9, 0x7FF6F0, 0x365363, 0xFFEB5F, 0xFF6F64, 0x00BDF1, 0x739255, 0xE1DD3B},
    /*  9 */ {0x004979, 0x200100, 0x008D89, 0xE1395A, 0x5389E9, 0xFF6F64, 0x01BDF1, 0x739255, 0x073C3F},
    /* 10 */ {0x1CB58D, 0xF5ECB9, 0x7FF1EB, 0x0F2B3F, 0x3A3935, 0x560723, 0xFDE7E6, 0x27331D, 0xF55629},
    /* 11 */ {0x002A4C, 0x96272B, 0xFF542C, 0xFF395A, 0xFFEB5F, 0x58DAA7, 0xF05941, 0xF674A3, 0xDDD93E},
    /* 12 */ {0x001D39, 0x200100, 0x3F2B14, 0x0F2B3F, 0x333230, 0x560723, 0x000000, 0x27331D, 0x073C3F},
    /* 13 */ {0xE4EFF4, 0xF5EC91, 0xFF542C, 0xE2395A, 0xFFEC5F, 0xFFFFFF, 0x01BEF2, 0xF674A3, 0xF65629},
    /* 14 */ {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFD366, 0xFEE8E7, 0xFFFFFF, 0xE2DE3B},
    /* 15 */ {0x004979, 0x981F23, 0x008D89, 0x365363, 0x605C50, 0xFFD366, 0x005968, 0x739255, 0xE2DE3B},
    /* 16 */ {0x006299, 0xE14328, 0x7BF389, 0xE5786A, 0x538AEA, 0xFF6F64, 0x01BEF2, 0x69F8DD, 0xF65629},
    /* 17 */ {0x40566B, 0x584140, 0x6F604F, 0x4B606F, 0x666564, 0x80455A, 0x404040, 0x5D6A56, 0x456D6F},
    /* 18 */ {0x0D2943, 0x2B0E0D, 0x493620, 0x1B3649, 0x3D3C3B, 0x5F142E, 0x0D0D0D, 0x323D29, 0x144649},
    /* 19 */ {0x006299, 0x981F23, 0x7BF389, 0x365363, 0x605C50, 0xFFD366, 0x005968, 0x739255, 0x456D6F},
}};

// Swaps the axes from [index][map] to [map][index], so a reader can take one map's palette as a
// single array. For example, 0x008278 in row 7, column 0 becomes UIColors[0][7] with bytes 0, 130,
// 120. It has to stay computable at compile time because UIColors is constinit.
constexpr std::array<std::array<eng::Color, Tuner::PaletteSize>, Tuner::MapCount> Palettes() {
    std::array<std::array<eng::Color, Tuner::PaletteSize>, Tuner::MapCount> out{};
    for (int index = 0; index < Tuner::PaletteSize; ++index)
        for (int map = 0; map < Tuner::MapCount; ++map) {
            const uint32_t rgb = kPaletteRows[index][map];
            out[map][index] = eng::Color::Bytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
    return out;
}

void Warn(const std::string& text) { eng::Log::Warning("[Tuner] " + text); }

// Formats a cut for the log, such as "{2,9,19}"; an empty one gives "{}".
std::string CutText(std::span<const int> cut) {
    std::string s = "{";
    for (size_t i = 0; i < cut.size(); ++i) s += (i ? "," : "") + std::to_string(cut[i]);
    return s + "}";
}

} // namespace

// ---- Statics -------------------------------------------------------------

Tuner* Tuner::instance = nullptr;
// Both lists are empty until BuildLevelTable succeeds, and a later rebuild replaces their records,
// so references into them do not survive it.
std::vector<levelData> Tuner::LevelList;
std::vector<levelData> Tuner::EndlessList;

// 1920 / 2272 is about 0.845, and 1080 divided by that gives 1278.
float Tuner::screenAspect = 1080.f / (1920.f / kReferenceHeight);
float Tuner::PlayerCupTime = Tuner::LevelPlayerCupTime;
float Tuner::PlayerCupFastTime = Tuner::LevelPlayerCupFastTime;
int Tuner::rubberBandingType = 0;
std::vector<int> Tuner::interstitialShowLogic;
bool Tuner::Tuned = false;

std::function<std::vector<int>()> Tuner::BossPlaceSource;
std::function<Tuner::SpeedupInputs()> Tuner::SpeedupSource;

// constinit makes the compiler reject any initialiser that would run at start-up, so static
// initialisers in other sources can already read the colours.
constinit const std::array<std::array<eng::Color, Tuner::PaletteSize>, Tuner::MapCount> Tuner::UIColors =
    Palettes();

// Indexed by map, like UIColors and the result of thisButtonGroup. The array size is fixed in the
// class, so a forgotten entry would still compile and leave an empty text at the end.
constinit const std::array<std::string_view, Tuner::MapCount> Tuner::MapTitleText{
    "Late Night Bar", "Desert Dawn",  "Lovely Bistro", "Dressing Room",  "Aromatic Cellar",
    "Scarlet Room",   "By The Sea",   "In The Clouds", "Summer Paradise",
};

constinit const std::array<std::string_view, 3> Tuner::JohnOrFBText{
    "Hi rookie,\n\nI'm <color=#fff16eff>JOHN</color> the bartender.\n\nThanks for joining us! To be honest, "
    "we're really running out of help here.\n\nLook, if you can help me to deliver all the ice cubes to the "
    "the top floor, I'll teach you how to make some amazing cocktail.\n\nDeal?",
    "Wow, you are really good at this!\nHere's your first cocktail.",
    "Rate Us, please?",
};

// Runs parallel to FBText, entry 0 being the odd one out in both, so reordering one array means
// reordering the other.
constinit const std::array<std::string_view, 10> Tuner::FBTitleText{
    "Like Us",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
    "Like this cocktail?",
};

constinit const std::array<std::string_view, 10> Tuner::FBText{
    "on FaceBook, please?",
    "Wanna know the story behind this cocktail & secret agent?",
    "Learn the secret recipe of this cocktail!",
    "Wanna know the story behind this cocktail & Rock Band?",
    "Wanna know the story behind this cocktail & Stage?",
    "Wanna know the story behind this cocktail & Bar manner?",
    "Wanna know the story behind this cocktail & Old Legend?",
    "Wanna know the story behind this cocktail & Hawaii?",
    "Wanna know the story behind this cocktail & Bartender?",
    "Wanna know the story behind this cocktail & Island culture?",
};

constinit const std::array<std::string_view, 3> Tuner::ShareText{
    "You've got an amazing post card! Share it with your friends :)",
    "Don't you wanna share this lovely post card with you friends?",
    "Beautiful post card! Share it with your friends, we promise they'll love it!",
};

// ---- The level table -----------------------------------------------------

void Tuner::Awake() {
    screenAspect = eng::Screen::ReferenceWidth();
    OnCreate();
}

void Tuner::OnDestroy() {
    // The check matters when another holder has been created in the meantime: destroying the older
    // one must not clear the newer pointer.
    if (instance == this) instance = nullptr;
}

void Tuner::OnCreate() {
    instance = this;
    BuildLevelTable();
}

void Tuner::BuildLevelTable() {
    BuildLevelTable(LevelDesignTable::LevelRows(), LevelDesignTable::PatternRows());
}

void Tuner::BuildLevelTable(std::string_view levelRows, std::string_view patternRows) {
    try {
        // Both tables are parsed into locals first, so a fault in the patterns cannot leave new
        // levels beside old patterns.
        auto levels = LevelTableParser::ParseLevels(levelRows);
        auto patterns = LevelTableParser::ParsePatterns(patternRows);
        // Readers index the levels with 0..89 and the patterns with the boss type 0..17.
        if (levels.size() != LevelCount)
            throw LevelTableError("level design table: " + std::to_string(levels.size()) + " level rows, expected " +
                                  std::to_string(LevelCount));
        if (patterns.size() != PatternCount)
            throw LevelTableError("level design table: " + std::to_string(patterns.size()) +
                                  " pattern rows, expected " + std::to_string(PatternCount));
        // Reached only when both counts are right. Moving the vectors does not throw, so the two
        // lists change together.
        LevelList = std::move(levels);
        EndlessList = std::move(patterns);
    } catch (const LevelTableError& e) {
        // Logged here and then rethrown, so the caller still has to deal with the failure.
        eng::Log::Error(std::string("[Tuner] ") + e.what());
        throw;
    }
}

// ---- Screen --------------------------------------------------------------

float Tuner::ScreenAspectFor(int widthPixels, int heightPixels) {
    // Guards the division. The casts keep it in floating point, so a height below 2272 does not
    // become a scale of 0.
    if (heightPixels <= 0) return 0;
    return static_cast<float>(widthPixels) / (static_cast<float>(heightPixels) / kReferenceHeight);
}

void Tuner::InitScreenAspect(int widthPixels, int heightPixels) {
    // Zero or negative sizes are refused before ScreenAspectFor, whose 0 result would otherwise
    // replace a usable width.
    if (widthPixels <= 0 || heightPixels <= 0) {
        Warn("screen size " + std::to_string(widthPixels) + "x" + std::to_string(heightPixels) +
             " unusable, screenAspect stays " + std::to_string(screenAspect));
        return;
    }
    screenAspect = ScreenAspectFor(widthPixels, heightPixels);
}

// ---- Level-to-map helpers -------------------------------------------------

std::vector<int> Tuner::CurrentBossPlace() {
    // The hook is asked on each call and nothing is cached, so a changed cut takes effect at the
    // next lookup.
    if (BossPlaceSource) return BossPlaceSource();
    return {DefaultBossPlace.begin(), DefaultBossPlace.end()};
}

// The result may view the caller's own storage, so that storage must live as long as the span is
// used. The default it falls back to is static.
std::span<const int> Tuner::UsableCut(std::span<const int> B) {
    // The size test comes first because front() and back() need a non-empty span. Requiring the
    // last entry to be 89 makes the cut cover every level of the table.
    bool ok = B.size() == MapCount && B.front() >= 0 && B.back() == LevelCount - 1;
    // Strictly ascending entries give each map at least one level; {2,9,9,...} is refused because
    // the third map would be empty.
    for (size_t i = 1; ok && i < B.size(); ++i) ok = B[i - 1] < B[i];
    if (ok) return B;
    Warn("BossPlace " + CutText(B) + " is not a map cut, using " + CutText(DefaultBossPlace));
    return DefaultBossPlace;
}

int Tuner::ClampLevel(int levelNumber, std::span<const int> cut, const char* caller) {
    // `cut` must already have passed UsableCut, since back() needs an entry and clamp needs an
    // upper bound of at least 0. With the default cut, level 95 becomes 89 and -1 becomes 0.
    const int clamped = std::clamp(levelNumber, 0, cut.back());
    if (clamped != levelNumber)
        Warn(std::string(caller) + ": level " + std::to_string(levelNumber) + " outside 0.." +
             std::to_string(cut.back()) + ", using " + std::to_string(clamped));
    return clamped;
}

int Tuner::thisButtonGroup(int levelNumber) {
    // The vector is kept in a local because the span made from it would dangle if the storage were
    // gone before the search.
    const auto B = CurrentBossPlace();
    return thisButtonGroup(levelNumber, B);
}

int Tuner::thisButtonGroup(int levelNumber, std::span<const int> BossPlace) {
    const auto B = UsableCut(BossPlace);
    const int n = ClampLevel(levelNumber, B, "thisButtonGroup");
    // Each entry is the last level of its map, so a boss level belongs to the map it closes. With
    // the default cut, level 2 gives map 0, level 9 gives 1 and level 10 gives 2. After the clamp
    // one of the ranges matches, so the final return is just a fallback.
    if (B[0] >= n) return 0;
    for (size_t i = 0; i + 1 < B.size(); ++i)
        if (B[i] < n && B[i + 1] >= n) return static_cast<int>(i) + 1;
    return 0;
}

int Tuner::thisButtonNumber(int levelNumber) {
    const auto B = CurrentBossPlace();
    return thisButtonNumber(levelNumber, B);
}

int Tuner::thisButtonNumber(int levelNumber, std::span<const int> BossPlace) {
    const auto B = UsableCut(BossPlace);
    const int n = ClampLevel(levelNumber, B, "thisButtonNumber");
    // The first map has no entry before it, so the level number is already the position. Later
    // maps subtract the previous boss level and one more: with the default cut, level 10 gives 10
    // - 9 - 1 = 0 and level 19 gives 9.
    if (B[0] >= n) return n;
    for (size_t i = 0; i + 1 < B.size(); ++i)
        if (B[i] < n && B[i + 1] >= n) return n - B[i] - 1;
    return 0;
}

// ---- Cup speeds ----------------------------------------------------------

void Tuner::CupSpeed(int gameLevel) {
    // The index is 0-based and checked against the current list size, so a call before the table
    // is built just warns and leaves the times alone.
    if (gameLevel < 0 || gameLevel >= static_cast<int>(LevelList.size())) {
        Warn("CupSpeed: level " + std::to_string(gameLevel) + " not in the level table, sweep times unchanged");
        return;
    }
    PlayerCupTime = LevelList[gameLevel].BasicSpeed;
    PlayerCupFastTime = LevelList[gameLevel].FastCupSpeed;
}

void Tuner::CupSpeedInfinity() { CupSpeedInfinity(SpeedupSource ? SpeedupSource() : SpeedupInputs{}); }

void Tuner::CupSpeedInfinity(const SpeedupInputs& in) {
    const int t = in.endlessABTestType2;
    // The three lists may differ in length, so the type has to fit each of them before any is
    // indexed.
    const auto fits = [t](const auto& list) { return t >= 0 && t < static_cast<int>(list.size()); };
    if (!fits(in.SpeedupLevelLimit) || !fits(in.SpeedupReduceLimit) || !fits(in.SpeedupReduceFastWheelLimit)) {
        Warn("CupSpeedInfinity: endlessABTestType2 " + std::to_string(t) + " has no speed-up entry, no speed-up");
        // Resets the times instead of leaving them, since an earlier call may have shortened them.
        RestoreLevelCupSpeeds();
        return;
    }
    const int P = in.gamePoint;
    const int L = in.SpeedupLevelLimit[t];
    const float R = in.SpeedupReduceLimit[t];
    const float F = in.SpeedupReduceFastWheelLimit[t];
    // A limit of 0 or less means the full reduction from the first landing;
    // testing it first keeps a negative score from dividing by zero.
    const float share = (L > 0 && P < L) ? static_cast<float>(P) / static_cast<float>(L) : 1.f;
    // At score 50 with a limit of 100 the share is 0.5, so a reduction of 0.8 s gives 2 - 0.4 =
    // 1.6 s. From the limit on, the share stays 1 and the time stops falling.
    const float cupTime = LevelPlayerCupTime - R * share;
    const float fastTime = LevelPlayerCupFastTime - F * share;
    // Written so that a NaN from a corrupt record fails the test too.
    const auto usable = [](float v) { return v >= MinCupTime; };
    if (!usable(cupTime) || !usable(fastTime))
        Warn("CupSpeedInfinity: reductions " + std::to_string(R) + "/" + std::to_string(F) +
             " give sweep times below " + std::to_string(MinCupTime) + " s, held there");
    // The two times are held separately. A full reduction of 2.5 s would give -0.5 s and is held
    // at 0.1 s, while a usable fast time keeps its computed value.
    PlayerCupTime = usable(cupTime) ? cupTime : MinCupTime;
    PlayerCupFastTime = usable(fastTime) ? fastTime : MinCupTime;
}

// Writes the level-mode constants, not a level's own times from LevelList; those come from
// CupSpeed.
void Tuner::RestoreLevelCupSpeeds() {
    PlayerCupTime = LevelPlayerCupTime;
    PlayerCupFastTime = LevelPlayerCupFastTime;
}
