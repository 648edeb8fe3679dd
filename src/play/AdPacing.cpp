/*
 * Decides which advert step is due, without keeping any state. Decide asks Due with a usable
 * schedule, then lets the draw pick cross-promotion, and otherwise shows or loads an interstitial.
 */
#include "play/AdPacing.h"

std::string_view AdPacing::Name(Action a) {
    switch (a) {
    case Action::None: return "None";
    case Action::CrossPromotion: return "CrossPromotion";
    case Action::ShowInterstitial: return "ShowInterstitial";
    case Action::LoadInterstitial: return "LoadInterstitial";
    }
    return "";
}

std::span<const int> AdPacing::Usable(std::span<const int> given, bool& fellBack) {
    fellBack = given.size() < DefaultSchedule.size();
    return fellBack ? std::span<const int>(DefaultSchedule) : given;
}

// With the default schedule 3 attempts are due at 60.5 s but not at 60, and 2 only after 100 s.
// L[1] is not read.
bool AdPacing::Due(int attempts, double elapsed, std::span<const int> L) {
    if (L.size() < DefaultSchedule.size()) return false;
    const double a = attempts;
    if (a >= L[0]) return true;
    // The time is tested first, strictly.
    if (elapsed > L[3] && a >= L[2]) return true;
    if (elapsed > L[5] && a >= L[4]) return true;
    return false;
}

AdPacing::Action AdPacing::Decide(const Input& in) {
    bool fellBack = false;
    if (!Due(in.attempts, in.elapsed, Usable(in.schedule, fellBack))) return Action::None;
    // A rate of 10 takes the draws 0 to 9.
    if (in.draw < in.crossCellRate && in.crossSellEnabled) return Action::CrossPromotion;
    return in.interstitialLoaded ? Action::ShowInterstitial : Action::LoadInterstitial;
}
