/*
 * Checks the pacing rules as plain functions of their inputs, with no game running: first whether
 * an ad is due, then which action a due one leads to, then which schedule is used when the given
 * one is too short. Decide depends on the other two steps, so the last test runs it on short
 * schedules as well.
 */
#include "play/AdPacing.h"

#include <gtest/gtest.h>

#include <vector>

using A = AdPacing::Action;

// Due or not by attempts and time, with the default schedule {4,0,3,60,2,100}.
TEST(AdPacing, DueByAttemptsAndTime) {
    const std::vector<int> L{4, 0, 3, 60, 2, 100};
    struct Row {
        int attempts;
        double elapsed;
        bool due;
    };
    // The pairs after L[0] are read as attempts, then seconds: 2 attempts at 60.5 s is not due,
    // because that count waits for more than L[5] = 100.
    const Row rows[] = {
        {3, 0, false},   {4, 0, true},      // L[0] whatever the time
        {3, 60, false},  {3, 60.01, true},  // more than L[3] s, strictly
        {2, 60.5, false}, {2, 100, false}, {2, 100.01, true},
        {1, 1000, false}, {0, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AdPacing::Due(r.attempts, r.elapsed, L), r.due) << r.attempts << " attempts, " << r.elapsed << " s";
}

// What a decision does, by draw, share, switch and what is loaded.
TEST(AdPacing, Decision) {
    const std::vector<int> L{4, 0, 3, 60, 2, 100};
    struct Row {
        int attempts, draw, rate;
        bool crossSell, loaded;
        A action;
    };
    // Elapsed stays 0, so only reaching L[0] = 4 attempts makes a row due. A draw below the rate
    // picks the cross promotion, loaded or not: 9 < 10 does, 10 does not.
    const Row rows[] = {
        {1, 0, 10, true, true, A::None},
        {4, 9, 10, true, true, A::CrossPromotion},
        {4, 10, 10, true, true, A::ShowInterstitial},
        {4, 10, 10, true, false, A::LoadInterstitial},
        {4, 0, 10, false, true, A::ShowInterstitial}, // the switch off: the share has no effect
        {4, 0, 0, true, true, A::ShowInterstitial},
        {4, 99, 100, true, true, A::CrossPromotion},
        {4, 99, 100, true, false, A::CrossPromotion},
    };
    for (const Row& r : rows) {
        AdPacing::Input in{.attempts = r.attempts, .elapsed = 0, .schedule = L, .draw = r.draw, .crossCellRate = r.rate,
                           .crossSellEnabled = r.crossSell, .interstitialLoaded = r.loaded};
        EXPECT_EQ(AdPacing::Name(AdPacing::Decide(in)), AdPacing::Name(r.action))
            << r.attempts << " " << r.draw << " " << r.rate << " " << r.crossSell << " " << r.loaded;
    }
}

TEST(AdPacing, ShortScheduleFallsBackToTheDefault) {
    for (const std::vector<int>& L : {std::vector<int>{}, std::vector<int>{1, 0, 1}, std::vector<int>{9, 9, 9, 9, 9}}) {
        bool fellBack = false;
        auto used = AdPacing::Usable(L, fellBack);
        EXPECT_TRUE(fellBack);
        EXPECT_EQ(std::vector<int>(used.begin(), used.end()), (std::vector<int>{4, 0, 3, 60, 2, 100}));
        AdPacing::Input in{.attempts = 4, .schedule = L, .draw = 50, .interstitialLoaded = true};
        EXPECT_EQ(AdPacing::Decide(in), A::ShowInterstitial) << L.size() << " values";
        // Under {1, 0, 1} itself 3 attempts would be due, so None shows the default is really
        // used.
        in.attempts = 3;
        EXPECT_EQ(AdPacing::Decide(in), A::None) << L.size() << " values";
    }
    // Starts true so that the check below proves Usable clears the flag.
    bool fellBack = true;
    const std::vector<int> twelve{1, 0, 1, 1, 1, 1, 4, 0, 3, 60, 2, 100};
    EXPECT_EQ(AdPacing::Usable(twelve, fellBack).size(), 12u);
    EXPECT_FALSE(fellBack);
    EXPECT_TRUE(AdPacing::Due(1, 0, twelve)) << "only the first six are read";
}
