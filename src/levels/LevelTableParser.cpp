/*
 * Turns the text of the level and pattern tables into levelData records, stopping at the first
 * fault. Rows splits the text into trimmed lines, LevelRow or PatternRow cuts a line into columns,
 * and BodyFloors hands each word of the floor column to ParseFloor. The pieces stay string_views
 * into the caller's text until values are stored, so that text must outlive the call. Helpers
 * throw through Fail with a bare reason, and callers add context on the way up: ParseFloor the
 * token, Rows the row number and the quoted line.
 */
#include "levels/LevelTableParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "levels/FloorKind.h"
#include "levels/LevelTableError.h"

// Rows are strict on purpose: the table is built into the game, so anything
// that does not read cleanly is a typo to stop at start-up, not data to guess at.

namespace {

// The carriage return lets text with CRLF line ends parse like LF text; '\n' is absent because
// NonBlankLines has already split on it.
constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// Blank lines vanish here, so they use up no row number in Rows. The last line needs no newline:
// find then gives npos, and substr(0, npos) takes the rest.
std::vector<std::string_view> NonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = Trim(text.substr(0, end));
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A word holds at least one character, which is why Flags can call front() unchecked.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while ((i = text.find_first_not_of(kSpace, i)) != std::string_view::npos) {
        const auto end = text.find_first_of(kSpace, i);
        words.push_back(text.substr(i, end == std::string_view::npos ? end : end - i));
        if (end == std::string_view::npos) break;
        i = end;
    }
    return words;
}

[[noreturn]] void Fail(const std::string& reason) { throw LevelTableError(reason); }

// "| a | b |" -> {"a", "b"}; exactly `count` columns.
std::vector<std::string_view> Columns(std::string_view line, size_t count) {
    // The length test stops a single '|' from counting as both borders.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        Fail("a row must begin and end with '|'");
    // Without the outer bars the split yields just the cells: " a | b " gives two columns, where
    // the full row would add an empty one at each end.
    line = line.substr(1, line.size() - 2);
    std::vector<std::string_view> columns;
    while (true) {
        const auto bar = line.find('|');
        columns.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    // Callers index the result without checks, so the count must be settled here. An empty cell
    // still counts as a column, and a '|' inside a special name would act as a separator.
    if (columns.size() != count)
        Fail(std::to_string(columns.size()) + " columns, expected " + std::to_string(count));
    return columns;
}

// The whole view has to be consumed: "-3" reads as -3, while "", "12a", "+5" and values beyond int
// give nullopt.
std::optional<int> WholeNumber(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

int Column(std::string_view s, const char* what) {
    const auto v = WholeNumber(s);
    if (!v) Fail(std::string("bad ") + what + " \"" + std::string(s) + "\"");
    return *v;
}

// A signed decimal starting at `i`; advances `i` past it.
float Number(std::string_view token, size_t& i, float lo, float hi) {
    // The run ends at the first character that cannot belong to a plain decimal, so in
    // "8:90Ds-80h1" the number after ':' is "90". Leaving 'e' out keeps the edge modifier from
    // being read as an exponent.
    size_t end = i;
    while (end < token.size() && (std::isdigit(static_cast<unsigned char>(token[end])) || token[end] == '-' ||
                                  token[end] == '+' || token[end] == '.'))
        ++end;
    // from_chars rejects a leading '+', so it is stepped over here.
    const char* first = token.data() + i;
    if (end > i && *first == '+') ++first;
    float v = 0;
    // Stopping short of `end` is a fault, so "1-2" and "1.2.3" fail instead of yielding their
    // first part. Both limits are inclusive. The message reads token[i - 1], so a caller must
    // already have moved `i` past its modifier letter.
    const auto [stop, ec] = std::from_chars(first, token.data() + end, v);
    if (end == i || ec != std::errc{} || stop != token.data() + end || !std::isfinite(v) || v < lo || v > hi)
        Fail("bad number after '" + std::string(1, token[i - 1]) + "'");
    i = end;
    return v;
}

struct LevelFlags {
    bool isBoss = false, ifDark = false, ifWind = false, ifEdge = false, windZoneZigzag = false;
    int cocktailType = 0;
};

// Letters may come in any order but once each; `seen` keeps letters, not words, so "B1 B2" is
// refused too. Only B carries a suffix, the cocktail 0..8.
LevelFlags Flags(std::string_view column, std::string_view allowed) {
    LevelFlags flags;
    if (column == "-") return flags;
    std::string seen;
    for (const auto word : Words(column)) {
        const char c = word.front();
        if (allowed.find(c) == std::string_view::npos || seen.find(c) != std::string::npos ||
            (c != 'B' && word.size() != 1))
            Fail("bad flag \"" + std::string(word) + "\"");
        seen += c;
        // No default is needed because the `allowed` test has filtered the letters. A letter added
        // to an `allowed` list without a case here would be accepted and do nothing.
        switch (c) {
        case 'B': {
            const auto cocktail = WholeNumber(word.substr(1));
            if (!cocktail || *cocktail < 0 || *cocktail >= 9) Fail("bad flag \"" + std::string(word) + "\"");
            flags.isBoss = true;
            flags.cocktailType = *cocktail;
            break;
        }
        case 'D': flags.ifDark = true; break;
        case 'W': flags.ifWind = true; break;
        case 'E': flags.ifEdge = true; break;
        case 'Z': flags.windZoneZigzag = true; break;
        }
    }
    return flags;
}

std::vector<floorData> BodyFloors(std::string_view column) {
    std::vector<floorData> floors;
    for (const auto word : Words(column)) {
        floors.push_back(LevelTableParser::ParseFloor(word));
        const int kind = floors.back().FloorType;
        if (kind == FloorKind::Level::First || kind == FloorKind::Level::End)
            Fail("floor \"" + std::string(word) + "\": start and top floors are not written in the body");
    }
    return floors;
}

// Random placement is switched off so that the floor stands at place 0; the other fields keep
// floorData's defaults.
floorData FixedFloor(int kind) {
    floorData f;
    f.FloorType = kind;
    f.ifRandom = false;
    f.place = 0;
    return f;
}

levelData LevelRow(std::string_view line, int number) {
    const auto col = Columns(line, 6);
    // Comparing the written number with the running one exposes a missing, doubled or swapped row
    // where the sequence first breaks.
    if (Column(col[0], "level number") != number)
        Fail("level number \"" + std::string(col[0]) + "\" out of order");
    const int map = Column(col[1], "map index");
    if (map < 0 || map >= 9) Fail("map index " + std::to_string(map) + " outside 0..8");
    const int floorCount = Column(col[2], "floor count");
    const auto flags = Flags(col[3], "BDWEZ");
    // A boss row states its map twice, so "B3" passes only with map index 3. The map index serves
    // these checks and is not stored in the record.
    if (flags.isBoss && flags.cocktailType != map)
        Fail("cocktail " + std::to_string(flags.cocktailType) + " differs from map " + std::to_string(map));

    levelData level;
    level.isBoss = flags.isBoss;
    level.cocktailType = flags.cocktailType;
    level.ifDark = flags.ifDark;
    level.ifWind = flags.ifWind;
    level.ifEdge = flags.ifEdge;
    level.windZoneZigzag = flags.windZoneZigzag;

    // "-" leaves specialName as constructed. Otherwise the quotes are required and dropped, with
    // at least one character between them.
    const auto name = col[4];
    if (name != "-") {
        if (name.size() < 3 || name.front() != '"' || name.back() != '"' ||
            name.substr(1, name.size() - 2).find('"') != std::string_view::npos)
            Fail("bad special name " + std::string(name));
        level.specialName = std::string(name.substr(1, name.size() - 2));
    }

    if (col[5].empty()) Fail("empty body column (write \"(none)\")");
    const auto body = col[5] == "(none)" ? std::vector<floorData>{} : BodyFloors(col[5]);
    // The written count includes the two floors added below: five body floors need a 7, and
    // "(none)" needs a 2.
    if (static_cast<int>(body.size()) + 2 != floorCount)
        Fail("floor count " + std::to_string(floorCount) + " but " + std::to_string(body.size()) +
             " body floors plus start and top");
    level.FloorList.push_back(FixedFloor(FloorKind::Level::First));
    level.FloorList.insert(level.FloorList.end(), body.begin(), body.end());
    level.FloorList.push_back(FixedFloor(FloorKind::Level::End));
    return level;
}

levelData PatternRow(std::string_view line, int number) {
    const auto col = Columns(line, 4);
    if (Column(col[0], "pattern number") != number)
        Fail("pattern number \"" + std::string(col[0]) + "\" out of order");
    const int floorCount = Column(col[1], "floor count");
    // Patterns accept neither the boss nor the zigzag flag, so B or Z is a fault here.
    const auto flags = Flags(col[2], "DWE");

    levelData pattern;
    pattern.ifDark = flags.ifDark;
    pattern.ifWind = flags.ifWind;
    pattern.ifEdge = flags.ifEdge;
    pattern.FloorList = BodyFloors(col[3]);
    if (pattern.FloorList.empty()) Fail("a pattern needs at least one floor");
    if (static_cast<int>(pattern.FloorList.size()) != floorCount)
        Fail("floor count " + std::to_string(floorCount) + " but " + std::to_string(pattern.FloorList.size()) +
             " floors");
    // The endless generator walks a pattern from its last index down.
    std::reverse(pattern.FloorList.begin(), pattern.FloorList.end());
    return pattern;
}

// `number` is the number expected, not the one written: if the third level row says 4, the error
// names level row 3. The first fault ends the read and no partial list is returned.
template <class ReadRow>
std::vector<levelData> Rows(std::string_view rows, const char* kind, int firstNumber, ReadRow readRow) {
    std::vector<levelData> out;
    int number = firstNumber;
    for (const auto line : NonBlankLines(rows)) {
        try {
            out.push_back(readRow(line, number));
        } catch (const LevelTableError& e) {
            throw LevelTableError("level design table, " + std::string(kind) + " row " + std::to_string(number) +
                                  ": " + e.what() + ": \"" + std::string(line) + "\"");
        }
        ++number;
    }
    return out;
}

} // namespace

// "8:90Ds-80h1" gives kind 8, place 90, a dark start place, special place -80 and nextFloor 1. A
// modifier that is left out keeps floorData's default, and a written place, wind direction, fall
// type or special place also clears its random flag.
floorData LevelTableParser::ParseFloor(std::string_view token) {
    const auto bad = [&](const std::string& why) {
        Fail("floor \"" + std::string(token) + "\": " + why);
    };
    if (token.empty() || token[0] < '0' || token[0] > '8') bad("must start with a kind code 0..8");
    floorData f;
    f.FloorType = token[0] - '0';
    // Modifiers come in a fixed order; each stage may appear once.
    int lastStage = 0;
    size_t i = 1;
    while (i < token.size()) {
        const char c = token[i++];
        int stage = 0;
        try {
            switch (c) {
            case ':': stage = 1; f.ifRandom = false; f.place = Number(token, i, -100, 100); break;
            case 'w': stage = 2; f.ifWind = true; break;
            // Sharing one stage means a floor can name only one wind direction.
            case 'L':
            case 'R': stage = 3; f.ifRandomWind = false; f.windToLeft = c == 'L'; break;
            case 'e': stage = 4; f.ifEdge = true; break;
            case 'f':
                stage = 5;
                if (i >= token.size() || token[i] < '0' || token[i] > '3') bad("'f' takes 0..3");
                f.ifRandomFall = false;
                f.fallType = token[i++] - '0';
                break;
            case 'D': stage = 6; f.darkStartplace = true; break;
            case 's': stage = 7; f.specialIfRandom = false; f.specialPlace = Number(token, i, -100, 100); break;
            case 'h': stage = 8; f.nextFloor = Number(token, i, 0, 100); break;
            default: bad(std::string("unknown modifier '") + c + "'");
            }
        } catch (const LevelTableError& e) {
            // Errors from `bad` already name the floor and pass through unchanged; those from
            // Number do not, so they are wrapped once.
            if (std::string_view(e.what()).starts_with("floor \"")) throw;
            bad(e.what());
        }
        // Stages must rise strictly: "6eD" runs 4, 6 and passes, while "6De" fails because 4 is
        // not above 6.
        if (stage <= lastStage) bad(std::string("modifier '") + c + "' repeated or out of order");
        lastStage = stage;
    }
    return f;
}

// Numbering starts at 1, so level row n lands at index n - 1; pattern rows start at 0 and match
// their index.
std::vector<levelData> LevelTableParser::ParseLevels(std::string_view rows) {
    return Rows(rows, "level", 1, LevelRow);
}

std::vector<levelData> LevelTableParser::ParsePatterns(std::string_view rows) {
    return Rows(rows, "pattern", 0, PatternRow);
}
