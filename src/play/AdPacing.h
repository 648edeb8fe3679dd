#pragma once
// The interstitial pacing as one decision, free of the engine: from the
// attempts since the last interstitial, the seconds since the pacing clock
// started, the schedule, a draw 0..99, the cross-promotion share and switch
// and whether an interstitial is loaded, it says what to do now. The level
// flow acts on the answer (CreateLevelPacing.cpp).
#include <array>
#include <span>
#include <string_view>
#include <vector>

class AdPacing {
public:
    enum class Action {
        None,             ///< no advert is due
        CrossPromotion,   ///< show a full-screen cross-promotion; counters stay
        ShowInterstitial, ///< reset the clock and the attempts, then show
        LoadInterstitial, ///< none loaded: request one; counters stay
    };
    static std::string_view Name(Action a);

    /// L[0] attempts due at any time; L[2] after more than L[3] s; L[4] after more than L[5] s.
    static constexpr std::array<int, 6> DefaultSchedule{4, 0, 3, 60, 2, 100};

    struct Input {
        int attempts = 0;           ///< GameScene::oneStageAttempNumber
        double elapsed = 0;         ///< seconds since GameScene::StartGameTime
        std::span<const int> schedule; ///< only the first six entries are read
        int draw = 0;               ///< 0..99, drawn once an advert is due
        int crossCellRate = 10;     ///< percent of due adverts for cross-promotion
        bool crossSellEnabled = true;
        bool interstitialLoaded = false;
    };

    /// The schedule to read: `given` when it has six values, else the default
    /// (`fellBack` tells which).
    static std::span<const int> Usable(std::span<const int> given, bool& fellBack);
    /// An advert is due (the schedule must have six values).
    static bool Due(int attempts, double elapsed, std::span<const int> schedule);
    static Action Decide(const Input& in);
};
