/*
 * Holds the open and restart sequences of nine maps as constant data, put together from small
 * helpers that each make one step or one stage. A stage pairs a list of steps with the wait that
 * follows it, in seconds, in GapTimes or none. The open tables reset the scenery and bring it in
 * piece by piece, while the restart tables reset it and pop nothing. Both sets are built once, on
 * first use, and handed out by reference, and an index outside 0..8 gets a shared empty table.
 */
#include "ui/MapSceneryTables.h"

#include <array>

namespace {

using Step = SceneryStep;
// Besides these two special values, an element is a plain index: PopY("Map4_Cosmic", 2) addresses
// the third entry of that list.
constexpr int kEvery = SceneryStep::kEvery;
constexpr int kSingle = SceneryStep::kSingle;

// The wait after a stage: a fixed time plus a number of GapTimes.
struct Wait {
    float seconds = 0;
    float gaps = 0;
};
// G and Sec each fill one part and leave the other 0: G(0.5f) gives {0, 0.5} and Sec(0.3f) gives
// {0.3, 0}.
Wait G(float n) { return {0, n}; }
Wait Sec(float s) { return {s, 0}; }
// Used by the two stages that hold a PopYEach (maps 2 and 5). The spacing there sits in the step's
// own gaps, and the stage adds nothing to it.
const Wait kNoWait{};

// The braces fill SceneryStage by position, so its members must stay in the order steps, seconds,
// gaps. Seconds and gaps are both floats, and swapping them would still compile while changing the
// timing.
SceneryStage S(std::vector<Step> work, Wait wait) { return {std::move(work), wait.seconds, wait.gaps}; }

// A reset stands first in the first stage of its table, so the alphas, cloud places and boat
// position listed after it are laid over the reset scenery.
Step ResetOpen() { return {.op = SceneryOp::ResetOpen}; }
Step ResetRestart() { return {.op = SceneryOp::ResetRestart}; }
// The default suits names that stand for one object. For a list, pass an index or kEvery. The
// named initialisers in these helpers must follow the order in which SceneryStep declares its
// members, or they do not compile.
Step PopX(const char* name, int element = kSingle) { return {.op = SceneryOp::PopX, .name = name, .element = element}; }
Step PopY(const char* name, int element = kSingle) { return {.op = SceneryOp::PopY, .name = name, .element = element}; }
Step PopXYZ(const char* name) { return {.op = SceneryOp::PopXYZ, .name = name}; }
/// Pops each element of the list in order, `gaps` GapTimes apart.
Step PopYEach(const char* name, float gaps) {
    // The step carries its own gap, unlike PopY with kEvery, which addresses the whole list
    // without one. With 0.5 the elements start half a GapTime apart.
    return {.op = SceneryOp::PopYWalk, .name = name, .element = kEvery, .gaps = gaps};
}
Step Activate(const char* name) { return {.op = SceneryOp::Activate, .name = name}; }
Step Fade(const char* name, float alpha, float seconds) {
    // value holds the target alpha here, but the x position in SetLocalX. The floor fades last 0.3
    // seconds, the same as the wait of the stage they stand in.
    return {.op = SceneryOp::Fade, .name = name, .value = alpha, .seconds = seconds};
}
Step KillFade(const char* name, int element, float alpha, float seconds) {
    // The tables call this with 0 seconds throughout, to put an alpha in place at the start, such
    // as 0.2 for map 8's far layer.
    return {.op = SceneryOp::KillFade, .name = name, .element = element, .value = alpha, .seconds = seconds};
}
Step KillSetAlpha(const char* name, int element, float alpha) {
    // Has no duration to pass. Map 4 uses it for all its mirror images, at alpha 0.7, in both its
    // open and restart tables.
    return {.op = SceneryOp::KillSetAlpha, .name = name, .element = element, .value = alpha};
}
Step SetLocalX(const char* name, float x) { return {.op = SceneryOp::SetLocalX, .name = name, .value = x}; }
// The three cloud steps fix the list name and kEvery, so they always address the whole cloud list.
// Opening places the clouds at once and pops them in a later stage.
Step PlaceClouds() { return {.op = SceneryOp::PlaceClouds, .name = "Map8_Cloud", .element = kEvery}; }
// Takes the place of PopClouds on a restart, where the clouds are placed and scaled in the same
// stage.
Step ScaleClouds() { return {.op = SceneryOp::ScaleClouds, .name = "Map8_Cloud", .element = kEvery}; }
Step PopClouds() { return {.op = SceneryOp::PopClouds, .name = "Map8_Cloud", .element = kEvery}; }

using Table = std::vector<SceneryStage>;

// Entries go by map index, one less than the number in the comments: index 0 is Map 1. A tenth
// table would not compile, but leaving one out would shift the later maps down and leave the last
// index empty without an error.
const std::array<Table, 9>& OpenTables() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // As an example of the timing, the waits of Map 1 add up to 0.3 seconds plus 9 GapTimes
    // (2+1+2+1+1+1+1).
    static const std::array<Table, 9> tables = {
        // Map 1
        Table{
            S({ResetOpen()}, Sec(0.3f)),
            S({PopY("Map1_Table"), PopY("Map1_Chandelier")}, G(2)),
            S({PopY("Map1_Chair")}, G(1)),
            S({PopY("Map1_Faucet")}, G(2)),
            S({PopY("Map1_Wine")}, G(1)),
            S({PopY("Map1_HighCup")}, G(1)),
            S({PopY("Map1_LowCup")}, G(1)),
            S({Activate("Map1_Light")}, G(1)),
        },
        // Map 2: the hat and its dots are left to the ambient routine.
        Table{
            S({ResetOpen(), Fade("Map2_Floor", 1, 0.3f)}, Sec(0.3f)),
            S({PopY("Map2_Sun"), PopYEach("Map2_Cactus", 0.5f)}, kNoWait),
            S({PopY("Map2_Banner", 0)}, G(1)),
            S({PopY("Map2_Banner", 1)}, G(1)),
        },
        // Map 3
        Table{
            S({ResetOpen(), Fade("Map3_Floor", 1, 0.3f)}, Sec(0.3f)),
            S({Activate("Map3_LightImage"), PopXYZ("Map3_Chair"), PopXYZ("Map3_Chair2")}, G(1)),
            S({PopY("Map3_Table")}, G(1)),
            S({PopX("Map3_Umberlla")}, G(2)),
            S({PopY("Map3_Cup")}, G(0.5f)),
            S({PopY("Map3_Plant")}, G(0.5f)),
            S({PopY("Map3_Wine")}, G(0.5f)),
            S({PopY("Map3_Cup2")}, G(0.5f)),
            S({PopY("Map3_Food")}, G(0.5f)),
        },
        // Map 4
        Table{
            S({ResetOpen(), KillSetAlpha("Map4_MirrorCosmic", kEvery, 0.7f), KillFade("Map4_Mirrorhanger", kSingle, 0.7f, 0),
               Fade("Map4_Floor", 1, 0.3f)},
              Sec(0.3f)),
            S({PopX("Map4_Table")}, G(1)),
            S({PopY("Map4_Chair")}, G(1)),
            S({PopXYZ("Map4_Mirror")}, G(3)),
            S({PopY("Map4_MirrorCosmic", 0), PopY("Map4_Cosmic", 0)}, G(0.5f)),
            S({PopY("Map4_MirrorCosmic", 1), PopY("Map4_Cosmic", 1)}, G(0.5f)),
            S({PopY("Map4_MirrorCosmic", 2), PopY("Map4_Cosmic", 2)}, G(0.5f)),
            S({PopY("Map4_MirrorCosmic", 3), PopY("Map4_Cosmic", 3)}, G(1)),
            S({PopY("Map4_Mirrorhanger"), PopY("Map4_Hanger")}, G(1)),
        },
        // Map 5: the beer machine gets a second x pop while the first still runs.
        Table{
            S({ResetOpen(), Fade("Map5_Floor", 1, 0.3f)}, Sec(0.3f)),
            S({Activate("Map5_LightImage"), PopX("Map5_BeerMachine")}, G(1)),
            S({PopX("Map5_BeerMachine")}, G(1)),
            S({PopY("Map5_Box")}, G(1)),
            S({PopY("Map5_Chandelier")}, G(1)),
            S({Fade("Map5_LightBgImage", 1, 0.3f), PopYEach("Map5_Fire", 0.5f)}, kNoWait),
            S({PopY("Map5_Cloth")}, G(1)),
            S({PopY("Map5_Wine")}, G(1)),
            S({PopY("Map5_Cup")}, G(1)),
        },
        // Map 6: no floor fade.
        Table{
            S({ResetOpen()}, Sec(0.3f)),
            S({PopY("Map6_Cloth", 0)}, G(1)),
            S({PopY("Map6_Cloth", 1), PopY("Map6_Cloth", 2)}, G(1)),
            S({PopX("Map6_Coffin")}, G(1)),
            S({PopY("Map6_Table")}, G(1)),
            S({PopY("Map6_Candle", 0), PopY("Map6_Candle", 1)}, G(1)),
            S({PopY("Map6_Fire", 0), PopY("Map6_Fire", 1)}, G(1)),
            S({PopY("Map6_Parchment", 0), PopY("Map6_Parchment", 1)}, G(1)),
            S({PopY("Map6_Ink")}, G(1)),
            S({PopY("Map6_Quill")}, G(1)),
        },
        // Map 7: the bulb segments are coloured by the ambient routine, never popped.
        Table{
            S({ResetOpen()}, Sec(0.3f)),
            S({PopY("Map7_Table")}, G(1)),
            S({PopY("Map7_Chair")}, G(1)),
            S({PopY("Map7_Roof")}, G(1)),
            S({PopX("Map7_Drum")}, G(1)),
            S({PopXYZ("Map7_Uklele")}, G(1)),
            S({PopX("Map7_Bulb")}, G(1)),
            S({PopY("Map7_DrinkGroup")}, G(1)),
            S({PopX("Map7_DrinkLeaf")}, G(1)),
        },
        // Map 8: element 1 of five lists is the pale far layer, at alpha 0.2 from the first frame.
        Table{
            S({ResetOpen(), PlaceClouds(), KillFade("Map8_Castal", 1, 0.2f, 0), KillFade("Map8_Ground", 1, 0.2f, 0),
               KillFade("Map8_Ground2", 1, 0.2f, 0), KillFade("Map8_Tree", 1, 0.2f, 0),
               KillFade("Map8_Bridge", 1, 0.2f, 0)},
              Sec(0.3f)),
            S({PopY("Map8_Mountain", 0)}, G(0.5f)),
            S({PopY("Map8_Mountain", 1)}, G(0.5f)),
            S({PopY("Map8_Mountain", 2)}, G(0.5f)),
            S({PopY("Map8_Mountain", 3)}, G(0.5f)),
            S({PopClouds(), PopY("Map8_Ground", 0), PopY("Map8_Ground", 1)}, G(1)),
            S({PopY("Map8_Ground2", 0), PopY("Map8_Ground2", 1)}, G(1)),
            S({PopY("Map8_Tree", 0), PopY("Map8_Tree", 1)}, G(1)),
            S({PopY("Map8_Tree2")}, G(1)),
            S({PopX("Map8_Mountain", 4), PopX("Map8_Mountain", 5)}, G(1)),
            S({PopY("Map8_Castal", 0), PopY("Map8_Castal", 1)}, G(1)),
            S({PopX("Map8_Bridge", 0), PopX("Map8_Bridge", 1)}, G(1)),
        },
        // Map 9: the boat waits at x 100 for its first, short crossing.
        Table{
            S({ResetOpen(), SetLocalX("Map9_Boat", 100)}, Sec(0.3f)),
            S({PopY("Map9_Mountain", 0), PopY("Map9_Mountain", 1)}, G(1)),
            S({PopX("Map9_Tree", 0)}, G(1)),
            S({PopX("Map9_Tree", 1)}, G(1)),
            S({PopX("Map9_Tree", 2)}, G(1)),
            S({PopX("Map9_Tree", 3)}, G(1)),
            S({PopY("Map9_House", 0)}, G(1)),
            S({PopY("Map9_House", 1)}, G(1)),
            S({PopY("Map9_Boat")}, G(1)),
            S({PopX("Map9_Tree", 4)}, G(1)),
            S({PopY("Map9_TreeLeaf", kEvery)}, G(1)),
        },
    };
    return tables;
}

// Restart routines leave floors, the pale layer of map 8 and image colours
// (but map 4's) as the map had them when the level began.
const std::array<Table, 9>& RestartTables() {
    // Same index order as the open tables. Each map has a single stage with a wait of one GapTime,
    // except Map 3, which waits 0.3 seconds after the reset before its light image is activated.
    static const std::array<Table, 9> tables = {
        Table{S({ResetRestart(), Activate("Map1_Light")}, G(1))},
        Table{S({ResetRestart()}, G(1))},
        Table{S({ResetRestart()}, Sec(0.3f)), S({Activate("Map3_LightImage")}, G(1))},
        Table{S({ResetRestart(), KillSetAlpha("Map4_MirrorCosmic", kEvery, 0.7f),
                 KillFade("Map4_Mirrorhanger", kSingle, 0.7f, 0)},
                G(1))},
        Table{S({ResetRestart(), Activate("Map5_LightImage")}, G(1))},
        Table{S({ResetRestart()}, G(1))},
        Table{S({ResetRestart()}, G(1))},
        Table{S({ResetRestart(), PlaceClouds(), ScaleClouds()}, G(1))},
        Table{S({ResetRestart(), SetLocalX("Map9_Boat", 100)}, G(1))},
    };
    return tables;
}

const Table& Empty() {
    // Static because the callers return a reference to it; a local or temporary table would be
    // gone by the time it was read.
    static const Table none;
    return none;
}

} // namespace

const std::vector<SceneryStage>& MapSceneryTables::Open(int m) {
    // The range test comes before the cast, since a negative index would turn into a huge size_t.
    // Both branches are const references to the same type, so no table is copied: Open(7) refers
    // to Map 8's table, Open(9) to the empty one.
    return m >= 0 && m < 9 ? OpenTables()[static_cast<size_t>(m)] : Empty();
}

const std::vector<SceneryStage>& MapSceneryTables::Restart(int m) {
    // Keep the bound of 9 equal to the array size, here and in Open.
    return m >= 0 && m < 9 ? RestartTables()[static_cast<size_t>(m)] : Empty();
}
