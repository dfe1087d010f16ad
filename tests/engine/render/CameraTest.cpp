/*
 * Checks how an orthographic camera converts between screen pixels and world units, which depths
 * it shows, which camera counts as the main one, and which settings it refuses. The screen size is
 * shared static state that conversions depend on, so the aspect tests set it before making a
 * camera, then destroy that camera and step a frame before the next size. The expected numbers
 * rest on a half height of 5 units unless a test passes another size.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace stage;
using stage::testing::RenderFixture;

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ScreenAndWorldRoundTripAtEveryAspect) {
    struct Case {
        int width, height;
    };
    const Case screens[] = {{1440, 1080}, {1920, 1080}, {2520, 1080}};
    const Vec3 points[] = {{0, 0, 0}, {3.7f, -1.25f, 0}, {-8, 4, 90}, {12.5f, 7, -3}};
    for (const Case& c : screens) {
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera({2, -1, -10}, 3.5f);
        // The turn mixes x and y, so swapped axes or a missing inverse rotation cannot cancel out.
        camera->GetTransform().SetRotation(30);
        for (const Vec3& p : points) {
            const Vec3 screen = camera->WorldToScreen(p);
            // The camera stands at z = -10, so the point at z = 90 has depth 100. ScreenToWorld
            // needs this depth to give the same z back.
            EXPECT_NEAR(screen.z, p.z + 10, 1e-4f) << "depth is the distance along the view axis";
            const Vec3 back = camera->ScreenToWorld(screen);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.width << "x" << c.height;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << c.width << "x" << c.height;
            EXPECT_NEAR(back.z, p.z, 1e-4f);
        }
        World::Destroy(camera->GetObject());
        StepFrames(1);
    }
}

TEST_F(CameraTest, SizeIsHalfTheViewHeightAndWidthFollowsTheAspect) {
    struct Case {
        int width, height;
        float halfWidth;
    };
    // Half the width is 5 times the aspect: 1920 by 1080 gives 5 * 16 / 9, about 8.89. With the
    // camera at (1, 2), the top right corner is then near (9.89, 7).
    const Case cases[] = {{1440, 1080, 5 * 4.0f / 3}, {1920, 1080, 5 * 16.0f / 9}, {2520, 1080, 5 * 21.0f / 9}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera({1, 2, -10});
        EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 5);
        // Screen corners and centre land where an orthographic size of 5 puts them.
        const Vec3 centre = camera->ScreenToWorld({c.width / 2.0f, c.height / 2.0f, 10});
        EXPECT_NEAR(centre.x, 1, 1e-4f);
        EXPECT_NEAR(centre.y, 2, 1e-4f);
        EXPECT_NEAR(centre.z, 0, 1e-4f);
        const Vec3 topRight = camera->ScreenToWorld({float(c.width), float(c.height), 10});
        EXPECT_NEAR(topRight.x, 1 + c.halfWidth, 1e-3f);
        EXPECT_NEAR(topRight.y, 2 + 5, 1e-3f);
        const Vec3 lowerLeft = camera->WorldToScreen({1 - c.halfWidth, 2 - 5, 0});
        // This tolerance is in pixels, not units: 1080 pixels over 10 units is 108 pixels per
        // unit, so 0.01 pixels is about 0.0001 units.
        EXPECT_NEAR(lowerLeft.x, 0, 1e-2f);
        EXPECT_NEAR(lowerLeft.y, 0, 1e-2f);
        World::Destroy(camera->GetObject());
        StepFrames(1);
    }
}

TEST_F(CameraTest, RotationTurnsTheView) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->GetTransform().SetRotation(90);
    // Turned a quarter to the left, the screen's right edge shows the world above the camera.
    const Vec3 right = camera->ScreenToWorld({1920, 540, 10});
    EXPECT_NEAR(right.x, 0, 1e-3f);
    EXPECT_NEAR(right.y, 5 * 16.0f / 9, 1e-3f);
}

TEST_F(CameraTest, FarClipReachesPastTheCollectParticles) {
    Camera* camera = MakeCamera({0, 0, -10});
    EXPECT_TRUE(camera->IsDepthVisible(camera->WorldToScreen({0, 0, 90}).z));
    EXPECT_TRUE(camera->IsDepthVisible(camera->WorldToScreen({0, 0, 0}).z));
    // The depth is -0.1, just behind the camera; the two points above have depths 100 and 10.
    EXPECT_FALSE(camera->IsDepthVisible(camera->WorldToScreen({0, 0, -10.1f}).z)) << "behind the camera";
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstActive) {
    Camera* first = MakeCamera();
    first->SetMain(false);
    Camera* second = MakeCamera();
    second->SetMain(false);
    Camera* tagged = MakeCamera();
    // The tagged camera wins although it was made last. Deactivating an object and disabling a
    // camera both take it out of the choice, and with none left the result is null.
    EXPECT_EQ(Camera::Main(), tagged);

    tagged->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first) << "no active tagged camera: the first active one";
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, BadSizesAndClipsAreRefused) {
    LogCapture log;
    Camera* camera = MakeCamera();
    camera->SetOrthographicSize(0);
    camera->SetOrthographicSize(-2);
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 5);
    // The far plane would lie before the near one, so the pair is refused and the far clip stays
    // at 1000.
    camera->SetClipPlanes(10, 5);
    EXPECT_FLOAT_EQ(camera->GetFarClip(), 1000);
    EXPECT_TRUE(log.Contains("RENDER"));
}
