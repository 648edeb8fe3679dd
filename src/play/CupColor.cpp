/*
 * Colours a floor by giving each picture one colour, its child "Shadow" a second and the floor
 * number a third. Walk does this for ColorTheCup and GrayScaleTheCup, taking in the falling pieces
 * of both sides and the extra picture of a high floor, while the start and top floors get just
 * their main picture done. No state is kept, and a floor without FloorData is left alone.
 */
#include "play/CupColor.h"
#include "core/Look.h"

#include "levels/Tuner.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"

#include <algorithm>

using namespace eng;

namespace {
const auto& Palette() {
    return Tuner::UIColors[static_cast<size_t>(std::clamp(PlayGameDb().targetMapID, 0, Tuner::MapCount - 1))];
}

void Paint(GameObject* o, Color image, Color shadow) {
    if (!o) return;
    Look::SetRgb(o, image);
    Look::SetRgb(o->Find("Shadow"), shadow);
}

void Walk(GameObject* floor, Color image, Color shadow, Color text) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    if (!fd) return;
    Paint(fd->FloorImage.Get(), image, shadow);
    if (fd->FloorText) Look::SetRgb(fd->FloorText.Get(), text);
    if (auto* slab = floor->GetComponentInChildren<Floor>(true)) {
        // Each side walks its own array, so uneven sides are painted in full.
        for (auto& p : slab->LeftFallFloor) Paint(p.Get(), image, shadow);
        for (auto& p : slab->RightFallFloor) Paint(p.Get(), image, shadow);
    }
    auto* cup = floor->GetComponentInChildren<PlayerCup>(true);
    if (cup && cup->ifHigh) {
        Paint(fd->FakeFloor.Get(), image, shadow);
        if (fd->FloorText) Look::SetRgb(fd->DoubleFloorText.Get(), text);
    }
}
} // namespace

void CupColor::ColorTheCup(GameObject* floor) {
    const auto& p = Palette();
    Walk(floor, p[15], p[16], p[18]);
}

void CupColor::ColorFirstOrLastCup(GameObject* floor, bool ifTop) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    if (!fd) return;
    const auto& p = Palette();
    // The top floor shares the picture colours of an ordinary floor and its number is not touched;
    // the start floor has its own, 13 and 14, with 17 for the number.
    if (ifTop) {
        Paint(fd->FloorImage.Get(), p[15], p[16]);
    } else {
        Paint(fd->FloorImage.Get(), p[13], p[14]);
        Look::SetRgb(fd->FloorText.Get(), p[17]);
    }
}

void CupColor::GrayScaleTheCup(GameObject* floor) {
    Walk(floor, Color::Bytes(235, 235, 235), Color::White(), Color::Bytes(34, 34, 34));
}
