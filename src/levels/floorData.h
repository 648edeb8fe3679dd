#pragma once
// One floor of a level or of an endless boss-area pattern. A record left at
// its construction values is a basic floor whose cup x, curtain x, missing
// side pieces and wind side are all drawn when the floor is built.

struct floorData {
    /// Endless patterns only: the generator draws the kind itself.
    bool ifRandomFloorType = false;
    /// Cup x drawn at build time; when false, `place` is used.
    bool ifRandom = true;
    /// Curtain x drawn at build time; when false, `specialPlace` is used.
    bool specialIfRandom = true;
    /// Edge floors: side pieces missing at the start drawn; when false, `fallType`.
    bool ifRandomFall = true;
    /// Wind side drawn at build time; when false, `windToLeft`.
    bool ifRandomWind = true;
    /// Wind side when not drawn: true the first wind zone template, false the second.
    bool windToLeft = false;
    /// Dark levels: the floor where the dark area starts.
    bool darkStartplace = false;
    /// Missing side pieces when not drawn: 0 none, 1 right, 2 left, 3 both.
    int fallType = 0;
    /// This floor's cup is dark.
    bool ifDark = false;
    /// This floor gets a wind zone.
    bool ifWind = false;
    /// Edge floor: narrowed slab, side pieces the cup knocks off, a cup that can fall.
    bool ifEdge = false;
    /// Floor kind code (see FloorKind), index into the mode's template array.
    int FloorType = 2;
    /// Curtain floors: curtain height in the floor = nextFloor * 540 + 150 layout units.
    float nextFloor = 0;
    /// Curtain x when not drawn, on the -100..100 sweep scale.
    float specialPlace = 0;
    /// Cup x when not drawn: -100 left end of the sweep, 0 centre, 100 right end.
    float place = 0;
};
