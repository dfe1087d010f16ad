#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/SourceDir.h"

using namespace stage;
using stage::testing::AnimFixture;

namespace {

// A padlock: a body, a shackle above it that lifts when the lock opens, and a Russian skin that
// paints the body blue.
constexpr const char* kLock = R"({
  "bones": [
    {"name": "root"},
    {"name": "shackle", "parent": "root", "y": 0.45}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "shackle", "bone": "shackle", "attachment": "shackle"}
  ],
  "skins": {
    "default": {"body": {"body": {"sprite": "art/brass"}}, "shackle": {"shackle": {"sprite": "art/steel"}}},
    "ru": {"body": {"body": {"sprite": "art/blue"}}}
  },
  "animations": {
    "open": {"bones": {"shackle": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 0.2}]}}},
    "close": {"duration": 0.25},
    "idle": {"duration": 1}
  }
})";

}  // namespace

class SkeletonGraphicTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        const uint8_t brass[4] = {220, 170, 60, 255}, steel[4] = {170, 180, 190, 255}, blue[4] = {40, 80, 255, 255};
        WriteSquare("art/brass", brass, 60);
        WriteSquare("art/steel", steel, 30);
        WriteSquare("art/blue", blue, 60);
        WriteResource("Figures/Lock.skeleton.json", kLock);
    }

    // An overlay canvas (one unit a pixel) with the lock in a 120×90 rect at its middle.
    SkeletonGraphic* MakeLock(const std::string& animation = "", bool loop = false) {
        Object* canvasObject = Object::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        Object* o = Object::Create("Lock", canvasObject);
        o->SetActive(false);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta({120, 90});
        auto* lock = o->AddComponent<SkeletonGraphic>();
        lock->skeletonData.SetPath("Figures/Lock");
        lock->animationName = animation;
        lock->loop = loop;
        o->SetActive(true);
        canvas->ForceUpdate();
        return lock;
    }

    Canvas* canvas = nullptr;
};

TEST_F(SkeletonGraphicTest, TracksReplaceQueueAndCompleteInOrder) {
    SkeletonGraphic* lock = MakeLock("idle", true);
    ASSERT_NE(lock->GetCurrent(0), nullptr);
    EXPECT_EQ(lock->GetCurrent(0)->animation->name, "idle");

    std::vector<std::string> heard;
    TrackEntry* close = lock->SetAnimation(0, "close", false);
    ASSERT_NE(close, nullptr);
    close->onComplete = [&] { heard.push_back("close"); };
    TrackEntry* open = lock->AddAnimation(0, "open", false);
    ASSERT_NE(open, nullptr);
    open->onComplete = [&] { heard.push_back("open"); };
    lock->AddAnimation(0, "idle", true);

    StepFrames(2);  // 0.2 s: still closing
    EXPECT_TRUE(heard.empty());
    StepFrames(1);  // 0.3 s: closed, 0.05 s into opening
    EXPECT_EQ(heard, (std::vector<std::string>{"close"}));
    EXPECT_EQ(lock->GetCurrent(0)->animation->name, "open");
    StepFrames(5);  // 0.8 s: open too
    EXPECT_EQ(heard, (std::vector<std::string>{"close", "open"}));
    EXPECT_EQ(lock->GetCurrent(0)->animation->name, "idle");
    EXPECT_NEAR(lock->GetPose()->Bones()[1].y, 0.65f, 1e-5) << "the open shackle stays up";

    // A completion may start the next animation itself.
    TrackEntry* again = lock->SetAnimation(0, "close", false);
    again->onComplete = [&] {
        heard.push_back("close again");
        lock->SetAnimation(0, "open", false);
    };
    StepFrames(3);
    EXPECT_EQ(heard.back(), "close again");
    EXPECT_EQ(lock->GetCurrent(0)->animation->name, "open");

    // Disabled: it stands still; enabled again it goes on where it was.
    const float at = lock->GetCurrent(0)->time;
    lock->SetEnabled(false);
    StepFrames(3);
    EXPECT_NEAR(lock->GetCurrent(0)->time, at, 1e-6);
    lock->SetEnabled(true);
    lock->timeScale = 0.5f;
    StepFrames(1);
    EXPECT_NEAR(lock->GetCurrent(0)->time, at + 0.05f, 1e-5);

    // Skin, then setup pose: the skin at rest; an unknown skin changes nothing.
    ASSERT_TRUE(lock->SetSkin("ru"));
    lock->ClearTracks();
    lock->SetToSetupPose();
    EXPECT_EQ(lock->GetCurrent(0), nullptr);
    EXPECT_EQ(lock->GetPose()->AttachmentOf(0)->sprite, "art/blue");
    EXPECT_NEAR(lock->GetPose()->Bones()[1].y, 0.45f, 1e-5);
    StepFrames(2);
    EXPECT_NEAR(lock->GetPose()->Bones()[1].y, 0.45f, 1e-5) << "cleared tracks leave the pose alone";
    EXPECT_FALSE(lock->SetSkin("xx"));
    EXPECT_EQ(lock->GetPose()->GetSkin(), "ru");

    LogCapture log;
    EXPECT_EQ(lock->SetAnimation(0, "shake", true), nullptr);
    EXPECT_TRUE(log.Contains("ANIM", "shake"));
}

TEST_F(SkeletonGraphicTest, TheFigureIsFittedIntoItsRect) {
    SkeletonGraphic* lock = MakeLock();
    RectTransform* rect = lock->GetRectTransform();
    // The lock at rest spans x -0.3..0.3 and y -0.3..0.6 (body 0.6 across, shackle 0.3 above).
    struct Case {
        Vec2 size;
        float scale;  // rect units per figure unit
    };
    const Case cases[] = {
        {{120, 90}, 100},   // the height decides
        {{30, 200}, 50},    // the width decides
        {{60, 90}, 100},    // exactly the figure's aspect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        rect->SetSizeDelta(c.size);
        canvas->ForceUpdate();
        const Vec2 mid = rect->GetRect().Center();
        const Vec2 lo = lock->FigureToRect({-0.3f, -0.3f}), hi = lock->FigureToRect({0.3f, 0.6f});
        EXPECT_NEAR(hi.x - lo.x, 0.6f * c.scale, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, 0.9f * c.scale, 1e-3f);
        EXPECT_NEAR((lo.x + hi.x) / 2, mid.x, 1e-3f) << "centred";
        EXPECT_NEAR((lo.y + hi.y) / 2, mid.y, 1e-3f);
        EXPECT_LE(hi.x - lo.x, c.size.x + 1e-3f);
        EXPECT_LE(hi.y - lo.y, c.size.y + 1e-3f);
    }
    // The fit is the figure at rest: an animation moving the shackle does not rescale it.
    rect->SetSizeDelta({120, 90});
    const Vec2 before = lock->FigureToRect({0, 0});
    lock->SetAnimation(0, "open", false);
    StepFrames(5);
    EXPECT_NEAR(lock->FigureToRect({0, 0}).y, before.y, 1e-4f);

    // Without a rig there is nothing to fit and nothing breaks.
    LogCapture quiet;
    Object* o = Object::Create("Empty", canvas->GetObject());
    auto* empty = o->AddComponent<SkeletonGraphic>();
    empty->skeletonData.SetPath("Figures/Absent");
    EXPECT_EQ(empty->GetPose(), nullptr);
    StepFrames(1);
}

TEST_F(SkeletonGraphicTest, ContentSetsEveryFieldAndClonesKeepThem) {
    constexpr const char* kScreen = R"({
      "id": "canvas", "name": "Panel",
      "components": [{"type": "Canvas"}],
      "children": [{"id": "lock", "name": "Lock", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 90]},
        {"type": "SkeletonGraphic", "skeletonData": "Figures/Lock", "initialSkinName": "ru", "animationName": "open",
         "loop": true, "timeScale": 2, "color": "#FFFFFF80", "raycastTarget": false}]}]
    })";
    ContentReport report;
    std::unique_ptr<Object> loaded = ContentLoader::LoadObjectTree("Panel.template.json", kScreen, report);
    ASSERT_TRUE(loaded) << (report.HasErrors() ? report.Errors().front().ToString() : "");
    std::unique_ptr<Object> copy = Resources::Clone(*loaded);
    ASSERT_TRUE(copy);
    for (std::unique_ptr<Object>* tree : {&loaded, &copy}) {
        SCOPED_TRACE(tree == &loaded ? "loaded" : "clone");
        Object* panel = World::Adopt(std::move(*tree));
        auto* lock = panel->FindChild("Lock")->GetComponent<SkeletonGraphic>();
        ASSERT_NE(lock, nullptr);
        EXPECT_FALSE(lock->IsRaycastTarget());
        EXPECT_NEAR(lock->GetColor().a, 128.0f / 255, 1e-3f);
        ASSERT_NE(lock->GetPose(), nullptr);
        EXPECT_EQ(lock->GetPose()->AttachmentOf(0)->sprite, "art/blue");
        StepFrames(1);  // 0.1 s at twice the speed: 0.2 s into the loop
        ASSERT_NE(lock->GetCurrent(0), nullptr);
        EXPECT_EQ(lock->GetCurrent(0)->animation->name, "open");
        EXPECT_NEAR(lock->GetCurrent(0)->time, 0.2f, 1e-5f);
        EXPECT_TRUE(lock->GetCurrent(0)->loop);
        World::Destroy(panel);
        StepFrames(1);
    }
}

TEST_F(SkeletonGraphicTest, HeadlessLockMatchesTheReferenceAndHidesWhenDisabled) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 160, 120}));
    Camera* camera = MakeCamera();
    camera->SetBackgroundColor(Color::FromBytes(30, 30, 40));
    SkeletonGraphic* lock = MakeLock("open", false);
    StepFrames(3);  // 0.3 s: the shackle 0.12 up of its 0.2
    Image frame;
    ASSERT_TRUE(Graphics::ReadPixels(frame));

    uint8_t p[4];
    frame.GetPixel(2, 2, p);
    EXPECT_EQ(int(p[0]), 30) << "background";
    // 100 pixels a figure unit around the rect's middle (80, 60): the body 60 across, columns
    // 50 to 110 and rows 45 to 105, the shackle 30 across above it, lifted 12 pixels.
    frame.GetPixel(80, 90, p);
    EXPECT_NEAR(int(p[0]), 220, 3);
    EXPECT_NEAR(int(p[1]), 170, 3) << "brass body";
    frame.GetPixel(80, 27, p);
    EXPECT_NEAR(int(p[2]), 190, 3) << "steel shackle";
    frame.GetPixel(80, 41, p);
    EXPECT_EQ(int(p[0]), 30) << "the gap the lifted shackle leaves";
    frame.GetPixel(51, 60, p);
    EXPECT_NEAR(int(p[0]), 220, 3) << "the body's left edge";
    frame.GetPixel(48, 60, p);
    EXPECT_EQ(int(p[0]), 30);

    const std::string reference = stage::testing::TestData("anim/ui_lock_160x120.png");
    // HOG_UPDATE_REFERENCES=1 writes a new reference (look at it before committing it).
    if (std::getenv("HOG_UPDATE_REFERENCES")) {
        ASSERT_TRUE(frame.SavePng(reference));
    }
    Image expected;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(reference, expected, &error)) << error;
    const Image::Difference d = Image::Compare(frame, expected, 3);
    EXPECT_EQ(d.pixelsOverTolerance, 0) << "largest channel difference " << d.maxChannelDelta;

    // A canvas group above fades it with the rest of the panel.
    lock->GetObject()->GetParent()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    StepFrames(1);
    ASSERT_TRUE(Graphics::ReadPixels(frame));
    frame.GetPixel(80, 90, p);
    EXPECT_NEAR(int(p[0]), (220 + 30) / 2, 3);

    // Disabled, the figure is not drawn at all.
    lock->SetEnabled(false);
    StepFrames(1);
    ASSERT_TRUE(Graphics::ReadPixels(frame));
    frame.GetPixel(80, 90, p);
    EXPECT_EQ(int(p[0]), 30);
    frame.GetPixel(80, 27, p);
    EXPECT_EQ(int(p[0]), 30);
}
