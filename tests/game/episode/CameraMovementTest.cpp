#include <gtest/gtest.h>

#include "EpisodeFixture.h"
#include "game/episode/BackgroundScaler.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/ClickDetector.h"

namespace hog {
namespace {

class CameraMovementTest : public testing::EpisodeFixture {
protected:
    static constexpr float FRAME = 0.05f;
    void SetUp() override {
        EpisodeFixture::SetUp();
        camera = MakeCamera();
        movement = camera->GetObject()->AddComponent<CameraMovement>();
        movement->ZoomOutCamera();
        stage::Object* surface = stage::Object::Create("Scene");
        surface->AddComponent<stage::BoxCollider2D>()->SetSize({40, 20});
        surface->AddComponent<ClickDetector>();
        stage::FrameLoop::Step(FRAME);
    }
    // Two fingers down, then the second one moves right by `spread` pixels in one frame.
    void Pinch(float spread) {
        stage::InputQueue::PushTouchDown(1, {800, 540});
        stage::InputQueue::PushTouchDown(2, {1100, 540});
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushTouchMove(2, {1100 + spread, 540});
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushTouchUp(2, {1100 + spread, 540});
        stage::InputQueue::PushTouchUp(1, {800, 540});
        stage::FrameLoop::Step(FRAME);
    }
    void Drag(stage::Vec2 from, stage::Vec2 to) {
        stage::InputQueue::PushMouseDown(from);
        stage::FrameLoop::Step(FRAME);
        for (int i = 1; i <= 5; ++i) {
            stage::InputQueue::PushMouseMove(from + (to - from) * (float(i) / 5));
            stage::FrameLoop::Step(FRAME);
        }
        stage::InputQueue::PushMouseUp(to);
        for (int i = 0; i < 20; ++i) stage::FrameLoop::Step(FRAME);
    }
    stage::Camera* camera = nullptr;
    CameraMovement* movement = nullptr;
};

TEST_F(CameraMovementTest, OpeningTheFingersZoomsInByTheirMoveNeverPastTwice) {
    struct Case {
        float spread;
        float size;
    };
    for (const Case c : {Case{100, 4}, Case{-100, 5}, Case{400, 2.5f}}) {
        movement->ZoomOutCamera();
        Pinch(c.spread);
        EXPECT_NEAR(camera->GetOrthographicSize(), c.size, 1e-3f) << c.spread;
    }
}

TEST_F(CameraMovementTest, NothingMovesWhileBlocked) {
    movement->BlockUpdateFuncs(true);
    Pinch(100);
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 5);
    EXPECT_FALSE(stage::Input::MultiTouchEnabled());
}

TEST_F(CameraMovementTest, PanStaysInsideTheZoomedOutView) {
    // At full zoom-out a drag does not move the camera.
    Drag({960, 540}, {600, 300});
    EXPECT_NEAR(camera->GetTransform().GetPosition().x, 0, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().GetPosition().y, 0, 1e-3f);
    // Zoomed in to 2.5 the view can reach the zoomed-out view's edge and no further.
    camera->SetOrthographicSize(2.5f);
    // One drag moves the view by the pointer's move; a second one runs into the edge.
    Drag({960, 540}, {100, 100});
    EXPECT_NEAR(camera->GetTransform().GetPosition().x, 860 / 216.0f, 0.02f);
    Drag({960, 540}, {100, 100});
    const float halfWidth = 5 * 16.0f / 9 - 2.5f * 16.0f / 9;
    EXPECT_NEAR(camera->GetTransform().GetPosition().x, halfWidth, 0.02f);
    EXPECT_NEAR(camera->GetTransform().GetPosition().y, 2.5f, 0.02f);
}

TEST_F(CameraMovementTest, APinchNeverPansEvenWhenItsFirstFingerDrags) {
    // Zoomed in, so a pan could move the view; the first finger is the primary pointer and its
    // press and drag reach the scene's click detector.
    camera->SetOrthographicSize(4);
    stage::InputQueue::PushTouchDown(1, {800, 540});
    stage::InputQueue::PushTouchDown(2, {1100, 540});
    stage::FrameLoop::Step(FRAME);
    for (int i = 1; i <= 3; ++i) {
        // Both fingers open and drift left together: the first one moves 300 px in all.
        stage::InputQueue::PushTouchMove(1, {800.0f - 100 * i, 540});
        stage::InputQueue::PushTouchMove(2, {1100.0f - 20 * i, 540});
        stage::FrameLoop::Step(FRAME);
    }
    // One finger leaves first; the other keeps moving before it is lifted too.
    stage::InputQueue::PushTouchUp(2, {1040, 540});
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushTouchMove(1, {300, 300});
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushTouchUp(1, {300, 300});
    for (int i = 0; i < 20; ++i) stage::FrameLoop::Step(FRAME);
    EXPECT_LT(camera->GetOrthographicSize(), 4) << "the pinch zoomed in";
    EXPECT_NEAR(camera->GetTransform().GetPosition().x, 0, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().GetPosition().y, 0, 1e-3f);
    // A one-finger drag afterwards pans again.
    Drag({960, 540}, {760, 540});
    EXPECT_GT(camera->GetTransform().GetPosition().x, 0.5f);
}

TEST_F(CameraMovementTest, ATallBackgroundFillsTheWidthAndNeverShowsBelowItsBottom) {
    stage::Object* root = stage::Object::Create("Chapter");
    root->SetActive(false);
    const uint8_t white[4] = {255, 255, 255, 255};
    stage::Image tall(1000, 1500);
    tall.Fill(white);
    root->AddComponent<stage::SpriteRenderer>()->SetSprite(stage::Sprite::FromTexture(stage::Texture::FromImage(tall, "tall")));
    stage::Object* area = stage::Object::Create("Area", root);
    area->GetTransform().SetLocalPosition({0, -6, 0});
    area->AddComponent<stage::SpriteRenderer>()->SetSprite(picture);  // 0.5 × 0.5
    area->GetTransform().SetLocalScale(8);
    root->AddComponent<BackgroundScaler>()->SetFindableObjectsArea(area);
    root->SetActive(true);
    stage::FrameLoop::Step(FRAME);
    // 10 × 15 units scaled to the screen's 17.8 width: 26.7 units tall.
    const float scale = root->GetTransform().GetLocalScale().x;
    EXPECT_NEAR(scale, 10 * 16.0f / 9 / 10, 1e-3f);
    const float bottom = -15 * scale / 2;
    EXPECT_NEAR(camera->GetTransform().GetPosition().y - 5, bottom, 1e-3f);
    EXPECT_NEAR(movement->GetStartPosition().y, camera->GetTransform().GetPosition().y, 1e-4f);
}

}  // namespace
}  // namespace hog
