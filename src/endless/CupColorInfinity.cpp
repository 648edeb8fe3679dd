/*
 * Paints a floor's cup with the colour at whichColorNow and steps that index on, so the colours
 * follow the order of the ColorTheCup calls.
 */
#include "endless/CupColorInfinity.h"
#include "core/Look.h"

#include "play/FloorData.h"
#include "platform/scene/GameObject.h"

std::array<eng::Color, 16> CupColorInfinity::DefaultColors() {
    using eng::Color;
    return {Color::Bytes(255, 90, 90),  Color::Bytes(255, 102, 139), Color::Bytes(255, 95, 206),  Color::Bytes(214, 115, 255),
            Color::Bytes(182, 113, 255), Color::Bytes(128, 110, 255), Color::Bytes(105, 127, 255), Color::Bytes(85, 150, 255),
            Color::Bytes(57, 232, 255),  Color::Bytes(51, 255, 177),  Color::Bytes(42, 232, 42),   Color::Bytes(160, 255, 49),
            Color::Bytes(255, 241, 110), Color::Bytes(255, 199, 59),  Color::Bytes(255, 154, 62),  Color::Bytes(255, 113, 64)};
}

void CupColorInfinity::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CupColorInfinity::ColorTheCup(eng::GameObject* floor) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    if (fd) Look::SetColor(fd->CupImage.Get(), ColorList[static_cast<size_t>(whichColorNow) % ColorList.size()]);
    // The step is taken even when the floor is null or has no FloorData, so such a call still uses
    // up a colour; from 15 the index goes back to 0.
    whichColorNow = (whichColorNow + 1) % 16;
}
