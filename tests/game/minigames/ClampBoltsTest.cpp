/*
 * Checks the bolt and clamp rules on their own, with no scene or frames: the oils applied decide
 * what TryBolt answers, and Fall reports the clamp that a bolt's leaving opens. Bolts, oils and
 * clamps are numbered from 1, so 0 from Fall means that no clamp opened. The tests call Fall
 * directly, with no TryBolt before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/handcuffs/ClampBolts.h"

namespace hog {
namespace {

using Try = ClampBolts::Try;

// The bench bracket: eight bolts, 3, 4, 7 and 8 rusty; oil 1 frees 3 and 4, oil 2 frees 7 and 8.
ClampBolts Bracket() { return ClampBolts(8, {3, 4, 7, 8}, {{3, 4}, {7, 8}}); }

TEST(ClampBolts, RustyBoltsShakeUntilTheirOilAndEachOilFreesOnlyItsOwnPair) {
    struct Case {
        const char* what;
        std::vector<int> oils;
        int bolt;
        Try result;
    };
    const Case cases[] = {
        {"a clean bolt turns", {}, 1, Try::TURNS},
        {"a rusty bolt shakes", {}, 3, Try::SHAKES},
        {"oil 1 frees bolt 3", {1}, 3, Try::TURNS},
        {"oil 1 frees bolt 4", {1}, 4, Try::TURNS},
        {"oil 1 leaves bolt 7 rusty", {1}, 7, Try::SHAKES},
        {"oil 2 frees bolt 8", {2}, 8, Try::TURNS},
        {"oil 2 leaves bolt 4 rusty", {2}, 4, Try::SHAKES},
        {"an oil that does not exist frees nothing", {3, 0, -1}, 3, Try::SHAKES},
        {"no bolt 9", {1, 2}, 9, Try::NONE},
    };
    // Each case gets a fresh bracket, so oil from one row cannot free a bolt in the next.
    for (const Case& c : cases) {
        ClampBolts bolts = Bracket();
        for (int oil : c.oils) bolts.Oil(oil);
        EXPECT_EQ(bolts.TryBolt(c.bolt), c.result) << c.what;
    }
}

TEST(ClampBolts, APairOutOpensTheClampOfTheHigherNumberHalvedAndAllFourEndIt) {
    ClampBolts bolts = Bracket();
    bolts.Oil(1);
    bolts.Oil(2);
    struct Step {
        // Bolts 3 and 4 share clamp 4 / 2 = 2: bolt 4 falls first and gives 0, then bolt 3 gives
        // 2. Bolt 3 falling again gives 0, so a clamp is reported only once.
        int bolt;
        int clamp;  // the clamp this fall opens, 0 for none
    };
    // Out of order on purpose: a pair opens its clamp whichever bolt falls second.
    const Step steps[] = {{2, 0}, {4, 0}, {1, 1}, {3, 2}, {3, 0}, {8, 0}, {5, 0}, {6, 3}, {7, 4}};
    for (const Step& s : steps) {
        // Asked before every fall, so three open clamps with bolt 7 still in must not count as the
        // end.
        EXPECT_FALSE(bolts.AllClampsOff()) << "before bolt " << s.bolt;
        EXPECT_EQ(bolts.Fall(s.bolt), s.clamp) << "bolt " << s.bolt;
    }
    EXPECT_TRUE(bolts.AllClampsOff());
    for (int clamp = 1; clamp <= 4; ++clamp) EXPECT_TRUE(bolts.IsClampOff(clamp)) << clamp;
    EXPECT_EQ(bolts.TryBolt(5), Try::NONE) << "a fallen bolt is not there to turn";
}

TEST(ClampBolts, AnOddLastBoltHoldsItsClampAlone) {
    // Bolt 3 has no partner, so its clamp is 3 / 2 rounded up, 2, and it opens on that single
    // fall.
    ClampBolts bolts(3, {}, {});
    EXPECT_EQ(bolts.ClampCount(), 2);
    EXPECT_EQ(bolts.Fall(3), 2);
    EXPECT_FALSE(bolts.AllClampsOff());
    EXPECT_EQ(bolts.Fall(1), 0);
    EXPECT_EQ(bolts.Fall(2), 1);
    EXPECT_TRUE(bolts.AllClampsOff());
    EXPECT_FALSE(ClampBolts(0, {}, {}).AllClampsOff()) << "nothing to take off is not a win";
}

}  // namespace
}  // namespace hog
