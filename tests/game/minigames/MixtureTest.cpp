/*
 * Pours ingredients into a Mixture and checks what each pour changes: the order so far, the
 * liquid's level and its colour. Check judges the whole order poured since the start or the last
 * Empty, so the tests call it after the pours it should cover.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/draught/Mixture.h"

namespace hog {
namespace {

using R = Mixture::Result;

const stage::Color START = stage::Color::FromBytes(219, 190, 100);

// Five pours from -2.01 up to -0.35 make a step of 1.66 / 5 = 0.332.
Mixture Draught() { return Mixture("12342", -2.01f, -0.35f, START); }

TEST(Mixture, PoursAreJudgedByTheirPrefix) {
    struct Case {
        std::string pours;
        std::vector<R> results;
    };
    // A correct but unfinished order stays at Continue, and the same ingredient twice in a row is
    // judged like any other pour.
    const Case cases[] = {
        {"12342", {R::Continue, R::Continue, R::Continue, R::Continue, R::Right}},
        {"13", {R::Continue, R::Wrong}},
        {"2", {R::Wrong}},
        {"1234", {R::Continue, R::Continue, R::Continue, R::Continue}},
        {"12343", {R::Continue, R::Continue, R::Continue, R::Continue, R::Wrong}},
        {"11", {R::Continue, R::Wrong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pours);
        Mixture m = Draught();
        for (size_t i = 0; i < c.pours.size(); ++i) {
            m.Pour(c.pours[i], stage::Color::White());
            EXPECT_EQ(m.Check(), c.results[i]) << "pour " << i;
        }
    }
}

TEST(Mixture, FivePoursRaiseTheLevelInEqualStepsToFull) {
    Mixture m = Draught();
    EXPECT_NEAR(m.StepY(), 0.332f, 1e-5f);
    EXPECT_FLOAT_EQ(m.GetLevel(), -2.01f);
    const std::string order = "12342";
    for (size_t i = 0; i < order.size(); ++i) {
        m.Pour(order[i], stage::Color::White());
        EXPECT_NEAR(m.GetLevel(), -2.01f + 0.332f * float(i + 1), 1e-4f) << "pour " << i;
    }
    EXPECT_NEAR(m.GetLevel(), -0.35f, 1e-4f);
}

TEST(Mixture, EachPourTakesTheMeanColourOpaque) {
    Mixture m = Draught();
    const stage::Color blue{0, 0, 1, 0.5f};
    m.Pour('1', blue);
    // Each channel is the mean of the old and the poured one: red (219 / 255 + 0) / 2 = 219 / 510.
    // Alpha is 1 although the blue has 0.5.
    EXPECT_EQ(m.GetColor(), stage::Color(219 / 510.0f, 190 / 510.0f, (100 / 255.0f + 1) / 2, 1));
    m.Pour('2', stage::Color::Black());
    // The second pour mixes with the result of the first, not with START, so red is halved again
    // to 219 / 1020.
    EXPECT_EQ(m.GetColor(), stage::Color(219 / 1020.0f, 190 / 1020.0f, (100 / 255.0f + 1) / 4, 1));
}

TEST(Mixture, EmptyingStartsANewOrderFromTheStartColourAndLevel) {
    Mixture m = Draught();
    m.Pour('1', stage::Color::Black());
    m.Pour('3', stage::Color::Black());
    ASSERT_EQ(m.Check(), R::Wrong);
    m.Empty();
    EXPECT_EQ(m.GetCurrentOrder(), "");
    EXPECT_FLOAT_EQ(m.GetLevel(), -2.01f);
    EXPECT_EQ(m.GetColor(), START);
    m.Pour('1', stage::Color::Black());
    // Had the old pours remained, the order would be "131" and the verdict Wrong.
    EXPECT_EQ(m.Check(), R::Continue);
}

}  // namespace
}  // namespace hog
