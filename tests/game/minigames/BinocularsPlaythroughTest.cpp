#include <gtest/gtest.h>

#include <string>

#include "PackageMinigamePlaythrough.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/minigames/binoculars/BinocularsController.h"
#include "game/minigames/binoculars/BinocularsView.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_3/BinocularsMinigame";

// Part two, chapter 3, episode 0: the binoculars on the harbour master's sill look out over the
// quay to the far pier, where a notice is pinned by the Albatross once both eyepieces are back on
// their zero marks.
class BinocularsPlaythroughTest : public testing::PackageMinigamePlaythrough {
protected:
    void Open() {
        // Marr was let go at the end of chapter 2 (the episode's first conversation follows it).
        GamePreferences::Store().SetInt(PrefKeys::Choice("choice_Jacob_catch"), 1);
        ASSERT_TRUE(OpenPackageMinigame("Packages/Part2Package", "PART_2", "part_2_chapter_3", 3, 0, ROOT)) << Lines(quiet);
        binoculars = stage::World::FindObjectOfType<BinocularsController>();
        view = stage::World::FindObjectOfType<BinocularsView>();
        ASSERT_TRUE(binoculars && view);
    }
    int Left() const { return binoculars->GetFocus().Position(BinocularsFocus::Side::LEFT); }
    int Right() const { return binoculars->GetFocus().Position(BinocularsFocus::Side::RIGHT); }
    void Tap(const char* selector) {
        TapObject(std::string(ROOT) + "/" + selector);
        stage::FrameLoop::Advance(0.2, FRAME);
    }

    stage::LogCapture quiet;
    BinocularsController* binoculars = nullptr;
    BinocularsView* view = nullptr;
};

TEST_F(BinocularsPlaythroughTest, TurningBothEyepiecesBackToZeroBringsTheNoticeOnThePierSharp) {
    Open();
    EXPECT_EQ(Left(), 3);
    EXPECT_EQ(Right(), 5);
    EXPECT_GE(view->GetBlur().radius, 15);
    EXPECT_FALSE(Shown(std::string(ROOT) + "/Sailing Notice"));
    Screenshot("binoculars_start");
    Tap("RightSelector");
    EXPECT_EQ(Right(), 1);
    EXPECT_FALSE(binoculars->IsCompleted()) << "one eyepiece right is not enough";
    EXPECT_GE(view->GetBlur().radius, 15) << "each tap blurs the view anew";
    EXPECT_LE(view->GetBlur().radius, 29);
    // The selector stands on the point of its new position: position 1 is the zero mark.
    EXPECT_NEAR(stage::World::FindByPath(std::string(ROOT) + "/RightSelector", true)->GetTransform().GetPosition().x,
                stage::World::FindByPath(std::string(ROOT) + "/RightPoints/Point_1", true)->GetTransform().GetPosition().x, 1e-4f);
    Tap("LeftSelector");
    Tap("LeftSelector");
    EXPECT_EQ(Left(), 5);
    EXPECT_FALSE(binoculars->IsCompleted());
    Screenshot("binoculars_midway");
    Tap("LeftSelector");
    EXPECT_EQ(Left(), 1);
    ASSERT_TRUE(binoculars->IsCompleted()) << Lines(quiet);
    EXPECT_TRUE(view->GetBlur().IsSharp());
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Sailing Notice")) << "shown at once, sharp";
    Screenshot("binoculars_solved");
    // Half a second later the binoculars are put down and the notice collected.
    stage::FrameLoop::Advance(0.6, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

TEST_F(BinocularsPlaythroughTest, SkippingMidwayShowsTheNoticeSharpWithTheSelectorsWhereTheyStood) {
    Open();
    Tap("LeftSelector");
    ASSERT_EQ(Left(), 4);
    SkipWithCoins();
    ASSERT_TRUE(binoculars->IsCompleted());
    EXPECT_TRUE(view->GetBlur().IsSharp());
    EXPECT_EQ(Left(), 4);
    EXPECT_EQ(Right(), 5);
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Sailing Notice"));
    // A tap in the half second before the binoculars go changes nothing.
    TapObject(std::string(ROOT) + "/LeftSelector");
    EXPECT_EQ(Left(), 4);
    stage::FrameLoop::Advance(0.6, FRAME);
    EXPECT_FALSE(Shown(ROOT));
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
