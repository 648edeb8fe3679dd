#pragma once
// The options board, kept to the four operations the back key calls until
// the board is built: each only logs.
#include "platform/scene/Component.h"

class OptionBoard final : public eng::Behaviour {
public:
    static inline OptionBoard* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OpenBoard();
    void CloseBoard();
    void OpenCredit();
    void CloseCredit();
};
