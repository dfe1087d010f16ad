#include "engine/fx/TrailRenderer.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace stage;

class Trail : public stage::testing::EngineFixture {};

TEST_F(Trail, FollowsTheObjectDropsOldPointsAndStartsAfreshWhenShown) {
    Object* flyer = Object::Create("Flyer");
    auto* trail = flyer->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    for (int i = 0; i < 5; ++i) {
        flyer->GetTransform().SetPosition({float(i), 0, 0});
        FrameLoop::Step(0.1f);
    }
    EXPECT_EQ(trail->PointCount(), 4u) << "points older than the trail's time fall off";

    // Hidden, moved far away and shown again: no streak back to the old place.
    flyer->SetActive(false);
    flyer->GetTransform().SetPosition({100, 100, 0});
    flyer->SetActive(true);
    FrameLoop::Step(0.1f);
    EXPECT_EQ(trail->PointCount(), 1u);

    // Resting in place keeps a single fresh point.
    StepFrames(10);
    EXPECT_EQ(trail->PointCount(), 1u);
    EXPECT_FALSE(trail->IsVisible());
}
