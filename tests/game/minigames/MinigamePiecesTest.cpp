/*
 * Builds small scenes from JSON text and checks the components that show, hide, fade and scale
 * minigame pieces. Each scene goes through the content loader, so field names and "#id" references
 * are read as content. The episode helpers are checked right after they apply their lists, while
 * the animations are stepped in fixed frames and sampled halfway and just past their end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/BlackBackgroundAnimation.h"
#include "game/minigames/HelperForNFObjects.h"
#include "game/minigames/ScaleAnimation.h"
#include "game/minigames/VagonChapterNFObjectsPlacements.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

class MinigamePiecesTest : public testing::GameFixture {
protected:
    // Ten such frames make the 0.5 s fades below, and twelve make the 0.6 s scaling.
    static constexpr float FRAME = 0.05f;

    // Parses the text into an object tree and instantiates it. A text that does not load is
    // recorded as a failure with the first reported error and gives null, so callers assert the
    // result before using it.
    stage::Object* Make(const std::string& text) {
        stage::ContentReport report;
        const auto tree = stage::ContentLoader::LoadObjectTree("Pieces.template.json", text, report);
        EXPECT_TRUE(tree) << (report.HasErrors() ? report.Errors().front().ToString() : std::string());
        return tree ? stage::Resources::Instantiate(*tree) : nullptr;
    }
};

// Lists for episodes 1 and 5: what shows and what goes.
constexpr const char* HELPER = R"({
 "name": "Scene",
 "components": [{"type": "HelperForNFObjects",
   "ObjectsNeedToShowInEpisode1": ["#lamp"], "ObjectsNeedToGoneInEpisode1": ["#vase"],
   "ObjectsNeedToShowInEpisode5": ["#vase"], "ObjectsNeedToGoneInEpisode5": ["#lamp", "#box"]}],
 "children": [{"id": "lamp", "name": "Lamp", "active": false}, {"id": "vase", "name": "Vase"}, {"id": "box", "name": "Box"}]
})";

TEST_F(MinigamePiecesTest, TheSceneHelperShowsAndHidesTheListsOfTheEpisodeAndEpisodeFiveBeyond) {
    struct Case { int episode; bool lamp, vase, box; };
    // The lamp starts hidden, the vase and the box shown. Episode 0 has no lists and leaves that
    // as it is; 7 has none either but gives the same result as 5.
    const Case cases[] = {{0, false, true, true}, {1, true, false, true}, {5, false, true, false}, {7, false, true, false}};
    for (const Case& c : cases) {
        // Apply changes the active flags, so each row needs a new scene to start from the same
        // state.
        stage::Object* scene = Make(HELPER);
        ASSERT_TRUE(scene);
        scene->GetComponent<HelperForNFObjects>()->Apply(c.episode);
        EXPECT_EQ(scene->FindChild("Lamp")->IsActiveSelf(), c.lamp) << c.episode;
        EXPECT_EQ(scene->FindChild("Vase")->IsActiveSelf(), c.vase) << c.episode;
        EXPECT_EQ(scene->FindChild("Box")->IsActiveSelf(), c.box) << c.episode;
        stage::World::Destroy(scene);
        StepFrames(1, FRAME);
    }
}

TEST_F(MinigamePiecesTest, TheEarlyHelperAppliesItsListsWhenCreatedBeforeAnythingStarts) {
    // Without a scene flow or an episode controller the episode is 0.
    stage::Object* scene = Make(R"({
 "name": "Scene",
 "components": [{"type": "VagonChapterNFObjectsPlacements",
   "ObjectsNeedToShowInEpisode0": ["#lamp"], "ObjectsNeedToGoneInEpisode0": ["#vase"]}],
 "children": [{"id": "lamp", "name": "Lamp", "active": false}, {"id": "vase", "name": "Vase"}]
})");
    ASSERT_TRUE(scene);
    // No frame has run: the lists were applied as the scene was made.
    EXPECT_TRUE(scene->FindChild("Lamp")->IsActiveSelf());
    EXPECT_FALSE(scene->FindChild("Vase")->IsActiveSelf());
}

constexpr const char* BACKDROP = R"({
 "name": "Backdrop",
 "components": [{"type": "SpriteRenderer", "color": "#000000C0"}, {"type": "BlackBackgroundAnimation"}, {"type": "ScaleAnimation"}]
})";

TEST_F(MinigamePiecesTest, TheBackdropFadesToItsOwnColourAndBackAndRunsItsCompletion) {
    stage::Object* backdrop = Make(BACKDROP);
    ASSERT_TRUE(backdrop);
    auto* fade = backdrop->GetComponent<BlackBackgroundAnimation>();
    auto* sprite = backdrop->GetComponent<stage::SpriteRenderer>();
    // Read before the first fade changes it: alpha C0 is 192 / 255, about 0.753.
    const float drawn = sprite->GetColor().a;
    int done = 0;
    fade->Appear(0.5f, [&] { ++done; });
    // Appear clears the alpha at once, before a frame has run, so the backdrop does not flash at
    // full strength.
    EXPECT_NEAR(sprite->GetColor().a, 0, 1e-5f);
    StepFrames(5, FRAME);
    // Five frames are 0.25 s, half of the fade, so the alpha is near 0.376.
    EXPECT_NEAR(sprite->GetColor().a, drawn * 0.5f, 0.06f);
    // Eleven frames in all, one more than the fade needs, so rounding in the summed time cannot
    // leave it just short of its end.
    StepFrames(6, FRAME);
    EXPECT_NEAR(sprite->GetColor().a, drawn, 1e-5f);
    // The frame past the end must not run the completion a second time.
    EXPECT_EQ(done, 1);
    // A time of zero ends at once.
    fade->Disappear(0, [&] { ++done; });
    EXPECT_NEAR(sprite->GetColor().a, 0, 1e-5f);
    EXPECT_EQ(done, 2);
    // It appears to the colour it was first drawn with, not to the faded one.
    fade->Appear(0);
    EXPECT_NEAR(sprite->GetColor().a, drawn, 1e-5f);
}

TEST_F(MinigamePiecesTest, ABackdropSetToAppearFadesInEachTimeItIsShown) {
    stage::Object* backdrop = Make(R"({"name": "Backdrop", "active": false,
 "components": [{"type": "SpriteRenderer", "color": "#000000C0"}, {"type": "BlackBackgroundAnimation", "appearOnEnable": 0.5}]})");
    ASSERT_TRUE(backdrop);
    auto* sprite = backdrop->GetComponent<stage::SpriteRenderer>();
    // The object is still inactive here; once it is shown the alpha belongs to the fade and no
    // longer tells the drawn colour.
    const float drawn = sprite->GetColor().a;
    // The second round shows that the fade starts over on each activation, not just on the first.
    for (int shown = 0; shown < 2; ++shown) {
        backdrop->SetActive(true);
        StepFrames(5, FRAME);
        EXPECT_NEAR(sprite->GetColor().a, drawn * 0.5f, 0.06f) << shown;
        StepFrames(6, FRAME);
        EXPECT_NEAR(sprite->GetColor().a, drawn, 1e-5f) << shown;
        // Without this the next SetActive(true) would change nothing and no new fade would start.
        backdrop->SetActive(false);
    }
}

TEST_F(MinigamePiecesTest, TheScaleAnimationReachesItsTargetInSixTenthsOfASecond) {
    stage::Object* backdrop = Make(BACKDROP);
    ASSERT_TRUE(backdrop);
    auto* scale = backdrop->GetComponent<ScaleAnimation>();
    bool done = false;
    scale->ScaleTo({2, 2, 2}, [&] { done = true; });
    // Six frames are 0.3 s, half the way from the default scale 1 to 2, hence about 1.5.
    StepFrames(6, FRAME);
    EXPECT_NEAR(backdrop->GetTransform().GetLocalScale().x, 1.5f, 0.1f);
    EXPECT_FALSE(done);
    // Thirteen frames in all make 0.65 s, one frame past the end, where the scale must be exactly
    // the target.
    StepFrames(7, FRAME);
    EXPECT_FLOAT_EQ(backdrop->GetTransform().GetLocalScale().x, 2);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace hog
