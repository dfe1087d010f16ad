#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/identikit/PhotoPairs.h"

namespace hog {
namespace {

TEST(PhotoPairs, APairCountsWithinPointThreeOnEachAxis) {
    struct Case {
        stage::Vec3 a;
        stage::Vec3 b;
        bool inPlace;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, {1.3f, 2.3f}, true},     // 0.3 on both axes
        {{1.3f, 2.3f}, {1.0f, 2.0f}, true},     // either way round
        {{-0.7f, -1.1f}, {-0.4f, -0.8f}, true}, // negative positions
        {{1.0f, 2.0f}, {1.31f, 2.0f}, false},   // 0.31 across
        {{1.0f, 2.0f}, {1.0f, 1.69f}, false},   // 0.31 down
        {{0, 0}, {0, 0, 5}, true},              // depth is not looked at
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoPairs::PairInPlace(c.a, c.b), c.inPlace) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
    }
}

TEST(PhotoPairs, TheFaceIsCompleteWhenEveryPairIsTogether) {
    std::vector<stage::Vec3> parts = {{0, 0}, {3, 3}, {1, 1}, {1.1f, 1.2f}};
    EXPECT_EQ(PhotoPairs::PairsInPlace(parts), 1);
    EXPECT_FALSE(PhotoPairs::AllInPlace(parts));
    parts[1] = {0.2f, -0.2f};
    EXPECT_TRUE(PhotoPairs::AllInPlace(parts));
    // A last entry without its partner is not looked at.
    parts.push_back({9, 9});
    EXPECT_TRUE(PhotoPairs::AllInPlace(parts));
    EXPECT_TRUE(PhotoPairs::AllInPlace({}));
}

}  // namespace
}  // namespace hog
