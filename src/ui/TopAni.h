#pragma once
// The top cup's win animation, kept to what the level ball calls until the
// cocktail animations are built.
#include "platform/scene/Component.h"

class TopAni final : public eng::Behaviour {
public:
    /// 0..8 on a boss level's top cup (Martini .. MaiTai).
    int CocktailType = 0;

    void StartAni();
};
