#pragma once
// The legacy home view: two colour panels flowing right to left, a title
// that drops in and a pulsing tap-to-start text. Shown (without its intro)
// when an endless run goes home; nothing starts its intro.
#include "core/BaseScene.h"
#include "platform/anim/Routine.h"

#include <vector>

class HomeScene final : public BaseScene {
public:
    static constexpr const char* ClassName = "HomeScene";
    static inline HomeScene* instance = nullptr; ///< never set
    static inline bool Stop = false;

    std::vector<eng::Handle<eng::GameObject>> ColorObj; ///< two panels
    eng::Handle<eng::GameObject> TapText;
    eng::Handle<eng::GameObject> TitleText;
    eng::Handle<eng::GameObject> World;
    std::vector<eng::Handle<eng::GameObject>> Liqueur;
    std::vector<eng::Handle<eng::GameObject>> Item;
    float colorFlowTime = 3;

    void OnViewDisable() override;
    eng::Routine StartAni();
    eng::Routine ColorRotate();
    eng::Routine TapTextAni();

private:
    eng::GameObject* Color(size_t i) const { return i < ColorObj.size() ? ColorObj[i].Get() : nullptr; }
};
