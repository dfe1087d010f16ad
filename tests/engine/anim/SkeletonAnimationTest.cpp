/*
 * Runs a small skeleton figure through its animation tracks, skins and drawing. The rig is a JSON
 * text that the fixture writes next to four plain square pictures, and MakeFigure attaches it to a
 * new object. The track and skin tests then step 0.1 s frames and read the current track entry and
 * the pose, whose bones and slots are indexed in the order the rig lists them. The last test
 * renders the figure without a window and checks chosen pixels before comparing the whole frame
 * with a stored picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "support/SourceDir.h"

using namespace stage;
using stage::testing::AnimFixture;

namespace {

// A figure with a swinging arm and a hand on it, a see-through head, and a Russian skin that
// changes the body's picture.
constexpr const char* kFigure = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 0.3, "y": 0, "rotation": 30},
    {"name": "hand", "parent": "arm", "x": 0.5}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "head", "bone": "root", "attachment": "head", "color": "#FFFFFF99"},
    {"name": "hand", "bone": "hand", "attachment": "hand"}
  ],
  "skins": {
    "default": {"body": {"body": {"sprite": "art/red"}}, "arm": {"arm": {"sprite": "art/green", "x": 0.25, "scaleX": 1.5}},
                "head": {"head": {"sprite": "art/blue", "y": 0.4}}, "hand": {"hand": {"sprite": "art/yellow", "scaleX": 0.5, "scaleY": 0.5}}},
    "ru": {"body": {"body": {"sprite": "art/blue"}}}
  },
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 60}]}}},
    "stand_up": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 1}]}}},
    "standing_idle": {"duration": 1},
    "Give_up": {"duration": 0.25}
  }
})";

}  // namespace

// Supplies the rig and its pictures for each test; figures are made on demand, so a test can also
// write a rig of its own.
class SkeletonAnimationTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        const uint8_t red[4] = {230, 40, 40, 255}, green[4] = {40, 200, 60, 255}, blue[4] = {40, 80, 255, 255},
                      yellow[4] = {255, 220, 0, 255};
        // The sizes feed the pixel checks: at 100 pixels per unit the body is 0.6 units wide and
        // the other squares are 0.4 before attachment scaling.
        WriteSquare("art/red", red, 60);
        WriteSquare("art/green", green, 40);
        WriteSquare("art/blue", blue, 40);
        WriteSquare("art/yellow", yellow, 40);
        WriteResource("Figures/Jane.skeleton.json", kFigure);
    }

    // The object stays inactive until the rig, animation and loop flag are set, because activation
    // is what starts the named animation. Callers can therefore read track 0 right after this
    // returns.
    SkeletonAnimation* MakeFigure(const std::string& animation = "", bool loop = false) {
        Object* o = Object::Create("Jane");
        o->SetActive(false);
        auto* figure = o->AddComponent<SkeletonAnimation>();
        figure->skeletonData.SetPath("Figures/Jane");
        figure->animationName = animation;
        figure->loop = loop;
        o->SetActive(true);
        return figure;
    }
};

TEST_F(SkeletonAnimationTest, TrackZeroReplacesQueuesAndCompletesInOrder) {
    SkeletonAnimation* figure = MakeFigure("standing_idle", true);
    ASSERT_NE(figure->GetCurrent(0), nullptr);
    EXPECT_EQ(figure->GetCurrent(0)->animation->name, "standing_idle") << "the starting animation plays";

    std::vector<std::string> heard;
    // SetAnimation drops the looping idle at once instead of waiting for it. The returned entry is
    // the place to attach a completion callback, and that has to happen before the frames that
    // finish it.
    TrackEntry* giveUp = figure->SetAnimation(0, "Give_up", false);
    ASSERT_NE(giveUp, nullptr);
    giveUp->onComplete = [&] { heard.push_back("Give_up"); };
    TrackEntry* standUp = figure->AddAnimation(0, "stand_up", false);
    ASSERT_NE(standUp, nullptr);
    standUp->onComplete = [&] { heard.push_back("stand_up"); };
    // A looping entry at the end of the queue keeps the track occupied after the two one-shot
    // animations have finished.
    figure->AddAnimation(0, "standing_idle", true);

    // Give_up lasts 0.25 s, which is off the frame grid, so the third frame must both complete it
    // and hand the remaining 0.05 s to the next entry.
    StepFrames(2);  // 0.2 s: still giving up
    EXPECT_TRUE(heard.empty());
    StepFrames(1);  // 0.3 s: Give_up done, stand_up 0.05 s in
    EXPECT_EQ(heard, (std::vector<std::string>{"Give_up"}));
    EXPECT_EQ(figure->GetCurrent(0)->animation->name, "stand_up");
    // stand_up states no duration, so its last key at 0.5 s decides: it ends 0.75 s after the
    // start, and the eighth frame is 0.05 s into standing_idle.
    StepFrames(5);  // 0.8 s: stand_up done too
    EXPECT_EQ(heard, (std::vector<std::string>{"Give_up", "stand_up"}));
    EXPECT_EQ(figure->GetCurrent(0)->animation->name, "standing_idle");
    // standing_idle has a duration but moves no bones, so the root keeps the height that stand_up
    // gave it.
    EXPECT_NEAR(figure->GetPose()->Bones()[0].y, 1, 1e-5) << "the stood-up pose stays";

    // Disabled: the track stands still but the figure is still drawn; hidden it is not.
    const float at = figure->GetCurrent(0)->time;
    figure->SetEnabled(false);
    StepFrames(3);
    EXPECT_NEAR(figure->GetCurrent(0)->time, at, 1e-6);
    EXPECT_TRUE(figure->IsVisible());
    figure->GetObject()->SetActive(false);
    EXPECT_FALSE(figure->IsVisible());
    figure->GetObject()->SetActive(true);
    figure->SetEnabled(true);
    StepFrames(1);
    // Re-enabling continues the same entry from where it stopped, here from 0.05 to 0.15 s. This
    // differs from Animator, which starts its default state over.
    EXPECT_NEAR(figure->GetCurrent(0)->time, at + 0.1f, 1e-5);

    // Time scale slows the figure.
    figure->timeScale = 0.5f;
    StepFrames(1);
    // A 0.1 s frame at half speed adds 0.05 s to the earlier 0.1 s. The idle loop is one second
    // long, so no wrap disturbs these sums.
    EXPECT_NEAR(figure->GetCurrent(0)->time, at + 0.15f, 1e-5);

    figure->ClearTracks();
    EXPECT_EQ(figure->GetCurrent(0), nullptr);
    LogCapture log;
    EXPECT_EQ(figure->SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains("ANIM", "dance"));
}

TEST_F(SkeletonAnimationTest, SkinSwapThenSetupPoseShowsTheSkinAtRest) {
    SkeletonAnimation* figure = MakeFigure("wave", false);
    StepFrames(5);
    // Keyed rotation is added to the bone's setup rotation rather than replacing it: 30 + 0.5 * 60
    // = 60. Index 1 is the arm, the second bone in the rig.
    EXPECT_NEAR(figure->GetPose()->Bones()[1].rotation, 60, 1e-3) << "30 set up plus half of 60";
    EXPECT_EQ(figure->GetPose()->AttachmentOf(0)->sprite, "art/red");

    ASSERT_TRUE(figure->SetSkin("ru"));
    // This resets the bones and shows the new skin's attachments without a frame being stepped.
    // The wave entry is still on the track at this point.
    figure->SetToSetupPose();
    EXPECT_EQ(figure->GetPose()->AttachmentOf(0)->sprite, "art/blue") << "the skin's picture";
    EXPECT_EQ(figure->GetPose()->AttachmentOf(1)->sprite, "art/green") << "what the skin lacks comes from the default skin";
    EXPECT_NEAR(figure->GetPose()->Bones()[1].rotation, 30, 1e-5) << "back at the setup pose";
    EXPECT_FALSE(figure->SetSkin("xx"));
    // A refused skin name leaves the previous skin in place.
    EXPECT_EQ(figure->GetPose()->GetSkin(), "ru");

    // Clear and reset: the figure stays at rest.
    figure->ClearTracks();
    // Clearing comes first because wave, halfway through, would otherwise turn the arm again on
    // the next frame. With an empty track the three frames below leave the setup pose alone.
    figure->SetToSetupPose();
    StepFrames(3);
    EXPECT_NEAR(figure->GetPose()->Bones()[1].rotation, 30, 1e-5);

    // The starting skin comes from the field.
    Object* o = Object::Create("Letter");
    o->SetActive(false);
    auto* letter = o->AddComponent<SkeletonAnimation>();
    letter->skeletonData.SetPath("Figures/Jane");
    letter->initialSkinName = "ru";
    o->SetActive(true);
    EXPECT_EQ(letter->GetPose()->AttachmentOf(0)->sprite, "art/blue");
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenRigsLeaveAnEmptyFigure) {
    WriteResource("Figures/Broken.skeleton.json", R"({"bones": []})");
    struct Case {
        const char* path;
        const char* logged;
    };
    // One rig exists but has no bones, the other has no file at all; both must end in the same
    // harmless state, with no pose and no track entry.
    const Case cases[] = {{"Figures/Broken", "at least one bone"}, {"Figures/Absent", "Figures/Absent"}};
    for (const Case& c : cases) {
        // A capture per case keeps the message of one rig from satisfying the check for the other.
        LogCapture log;
        Object* o = Object::Create("Figure");
        auto* figure = o->AddComponent<SkeletonAnimation>();
        figure->skeletonData.SetPath(c.path);
        EXPECT_EQ(figure->SetAnimation(0, "wave", true), nullptr) << c.path;
        EXPECT_EQ(figure->GetPose(), nullptr);
        // Frames are run with no pose present, so updating an empty figure is exercised as well as
        // creating it.
        StepFrames(2);
        // The message may come from different layers, so a match in any one of these categories is
        // enough.
        EXPECT_TRUE(log.Contains("", c.logged) || log.Contains("ANIM", c.logged) || log.Contains("RESOURCES", c.logged)) << c.path;
    }
}

TEST_F(SkeletonAnimationTest, HeadlessFigureMatchesTheReferencePicture) {
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 160, 120}));
    // The view is 2.4 units high on 120 rows, which gives 50 pixels per unit with the origin at
    // pixel (80, 60). The pixel positions below are derived from that.
    Camera* camera = MakeCamera({0, 0, -10}, 1.2f);
    camera->SetBackgroundColor(Color::FromBytes(30, 30, 40));
    SkeletonAnimation* figure = MakeFigure("wave", false);
    figure->GetTransform().SetPosition({-0.3f, -0.2f, 0});
    // The scale applies to bone offsets as well as to pictures: the body grows from 0.6 to 0.72
    // units and the head's offset from 0.4 to 0.48.
    figure->GetTransform().SetLocalScale(1.2f);
    // A sprite in a later layer covers the figure where they meet; one in the same layer at a
    // lower order stays under it.
    const uint8_t white[4] = {255, 255, 255, 255};
    auto square = Sprite::FromTexture(MakeTexture(20, 20, white), 100);
    // Both this square and the arm cover pixel (95, 55), so the layer decides which one shows
    // there.
    MakeSprite("over", square, {0.3f, 0.1f, 0}, "UI", 0);
    MakeSprite("under", square, {-0.3f, -0.5f, 0}, "Default", -1)->SetColor(Color(0.2f, 0.2f, 0.2f));
    StepFrames(5);  // the arm half way through its wave
    Image frame;
    ASSERT_TRUE(Graphics::ReadPixels(frame));
    // The frame has already been copied into an Image, so the remaining checks need no running
    // backend.
    Backend::Stop();

    uint8_t p[4];
    frame.GetPixel(2, 2, p);
    EXPECT_EQ(int(p[0]), 30) << "background";
    // The body is 0.72 units across around (-0.3, -0.2): pixels x 47..83, y 52..88 from the top.
    frame.GetPixel(65, 80, p);
    // The grey square and the body overlap at this pixel. Grey would give about 51 in red, while
    // the body gives 230, so the red channel tells which one is on top.
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 60) << "red body over the grey square";
    // The head sits 0.48 units higher, at 60 % opacity over the background.
    frame.GetPixel(65, 40, p);
    // The slot colour's alpha 0x99 is 153 / 255 = 0.6. Row 40 lies above the body's top at row 52,
    // so the head blends with the plain background: blue 0.6 * 255 + 0.4 * 40 = 169.
    EXPECT_NEAR(int(p[2]), int(0.6f * 255 + 0.4f * 40), 6);
    EXPECT_NEAR(int(p[0]), int(0.6f * 40 + 0.4f * 30), 6);
    // The square of the later layer lies over the arm at (0.3, 0.1): pixel (95, 55).
    frame.GetPixel(95, 55, p);
    // The green arm would leave red near 40 and blue near 60, so high values in both channels mean
    // the white square is in front.
    EXPECT_GT(p[0], 240);
    EXPECT_GT(p[2], 240);

    const std::string reference = stage::testing::TestData("anim/figure_160x120.png");
    // HOG_UPDATE_REFERENCES=1 writes a new reference (look at it before committing it).
    if (std::getenv("HOG_UPDATE_REFERENCES")) {
        // In an update run the picture is saved first and then loaded back below, so the
        // comparison is made against the frame just drawn.
        ASSERT_TRUE(frame.SavePng(reference));
    }
    Image expected;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(reference, expected, &error)) << error;
    // Channels may differ by up to 3 from the reference, but not a single pixel may exceed that.
    const Image::Difference d = Image::Compare(frame, expected, 3);
    EXPECT_EQ(d.pixelsOverTolerance, 0) << "largest channel difference " << d.maxChannelDelta;
}
