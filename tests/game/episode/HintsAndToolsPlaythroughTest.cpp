#include <gtest/gtest.h>

#include "PlaythroughFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/DraggableItem.h"
#include "game/episode/HintsManager.h"
#include "game/episode/ToolComponent.h"
#include "engine/render/SpriteLibrary.h"

namespace hog {
namespace {

// The magnifier, the hourglass and the drawer key of chapter 1 played in the real game, through
// the hint buttons and the input queue.
class HintsAndToolsPlaythroughTest : public testing::PlaythroughTest {
protected:
    static stage::Vec2 ScreenOf(stage::Vec3 world) { return stage::Camera::Main()->WorldToScreen(world).XY(); }

    // Press on the tool slot, move in steps to the screen point, release there.
    static void DragToolTo(stage::Vec2 to, const std::string& shotHalfway = {}) {
        stage::Object* slot = stage::World::FindByPath("EpisodeCanvas/ToolPanel/ToolItem", true);
        ASSERT_TRUE(slot && slot->IsActiveInHierarchy());
        const auto from = stage::SceneQuery::TapPoint(*slot);
        ASSERT_TRUE(from.has_value());
        stage::InputQueue::PushMouseDown(*from);
        stage::FrameLoop::Step(FRAME);
        constexpr int STEPS = 20;
        for (int i = 1; i <= STEPS; ++i) {
            const float t = float(i) / STEPS;
            stage::InputQueue::PushMouseMove(*from + (to - *from) * t);
            stage::FrameLoop::Step(FRAME);
            if (i == STEPS / 2 && !shotHalfway.empty()) {
                stage::Backend::RequestScreenshot(Shot(shotHalfway));
                stage::FrameLoop::Step(FRAME);
            }
        }
        stage::InputQueue::PushMouseUp(to);
        stage::FrameLoop::Step(FRAME);
    }

    // Taps the asked objects until the panel holds only what waits for the tool, or the end.
    static int FindUntilStuck(GameController& game, int limit) {
        int found = 0;
        while (!game.GetGameStatus() && found < limit) {
            // A word unlocking shows itself within a second and a half.
            stage::FrameLoop::RunUntil([&] { return NextTarget(game) != nullptr; }, int(2 / FRAME), FRAME);
            stage::Object* target = NextTarget(game);
            if (!target) break;
            TapWorld(target->GetTransform().GetPosition());
            if (!target->GetComponent<FindableObject>()->IsFounded()) break;
            ++found;
            stage::FrameLoop::Advance(2.2, FRAME);
        }
        return found;
    }
};

TEST_F(HintsAndToolsPlaythroughTest, MagnifierAndDrawerKeyLeadChapterOneEpisodeTwoToTheVictory) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 2)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    ASSERT_EQ(game.GetEpisodeNumber(), 2);
    HintsManager* hints = HintsManager::Instance.Get();
    ASSERT_TRUE(hints);
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    stage::FrameLoop::Advance(0.5, FRAME);
    // Chapter 1's first episodes teach the magnifier alone.
    EXPECT_TRUE(Shown("EpisodeCanvas/LupeHintButton"));
    EXPECT_FALSE(Shown("EpisodeCanvas/HourglassHintButton"));
    ASSERT_FALSE(game.GetWordAfterTool().empty()) << "the key reveals a word";

    // The magnifier: one hint from the stock, a trail from the button, then the sparkle.
    const int lupe = wallet->GetLupeHintCount();
    ASSERT_GT(lupe, 0);
    TapElement("EpisodeCanvas/LupeHintButton");
    EXPECT_EQ(wallet->GetLupeHintCount(), lupe - 1);
    EXPECT_TRUE(hints->GetLupeHintIsActive());
    EXPECT_EQ(TextAt("EpisodeCanvas/LupeHintButton/Count/Label"), std::to_string(lupe - 1));
    stage::FrameLoop::Advance(0.3, FRAME);
    stage::Backend::RequestScreenshot(Shot("hint_flight"));
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(Shown("LupeHintSparkle")) << "the sparkle waits for the trail";
    stage::FrameLoop::Advance(0.5, FRAME);
    ASSERT_TRUE(Shown("LupeHintSparkle"));
    stage::FrameLoop::Advance(1.0, FRAME);
    stage::Backend::RequestScreenshot(Shot("hint_sparkle"));
    stage::FrameLoop::Step(FRAME);

    // It sits on the object of the hinted word, which is on the panel.
    const std::string hinted = hints->GetLupeHintWord();
    const auto words = game.GetWords();
    ASSERT_NE(std::find(words.begin(), words.end(), hinted), words.end()) << hinted;
    stage::Object* hintedObject = nullptr;
    for (const auto& ref : game.GetGeneratedObjects()) {
        auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
        if (f && f->GetWord() == hinted) hintedObject = ref.Get();
    }
    ASSERT_TRUE(hintedObject);
    const stage::Vec3 sparkle = stage::World::FindByPath("LupeHintSparkle", true)->GetTransform().GetPosition();
    const stage::Vec3 centre = hintedObject->GetComponent<stage::Collider2D>()->GetBounds().Center();
    EXPECT_NEAR(sparkle.x, centre.x, 1e-3f);
    EXPECT_NEAR(sparkle.y, centre.y, 1e-3f);
    // Its particles linger at a slower pace.
    for (auto* p : stage::World::FindByPath("LupeHintSparkle", true)->GetComponentsInChildren<stage::ParticleSystem>()) {
        EXPECT_FLOAT_EQ(p->simulationSpeed, HintsManager::SPARKLE_SIMULATION_SPEED);
    }

    // A second tap while the sparkle shows does nothing and costs nothing.
    TapElement("EpisodeCanvas/LupeHintButton");
    EXPECT_EQ(wallet->GetLupeHintCount(), lupe - 1);
    EXPECT_EQ(hints->GetLupeHintWord(), hinted);

    // Finding the hinted word ends the sparkle.
    TapWorld(hintedObject->GetTransform().GetPosition());
    ASSERT_TRUE(hintedObject->GetComponent<FindableObject>()->IsFounded());
    EXPECT_FALSE(Shown("LupeHintSparkle"));
    EXPECT_FALSE(hints->GetLupeHintIsActive());
    stage::FrameLoop::Advance(2.2, FRAME);

    // The rest of the words, the key among them; the gem waits behind the locked drawer.
    FindUntilStuck(game, 20);
    ASSERT_FALSE(game.GetGameStatus());
    ASSERT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the key waits in the tool panel";
    stage::FrameLoop::Advance(1.0, FRAME);
    stage::Backend::RequestScreenshot(Shot("tool_in_panel"));
    stage::FrameLoop::Step(FRAME);
    const int slot = game.GetToolWordIndex();
    ASSERT_GE(slot, 0) << "the revealed word is on the panel";
    EXPECT_NE(game.GetWords()[size_t(slot)].find("<sprite=2>"), std::string::npos) << "it waits for the key";

    stage::Object* key = stage::World::FindByPath("Chapter_1/KeyDraggable", true);
    if (!key) key = stage::World::FindObjectOfType<DraggableItem>() ? stage::World::FindObjectOfType<DraggableItem>()->GetObject() : nullptr;
    ASSERT_TRUE(key);
    auto* item = key->GetComponent<DraggableItem>();
    stage::BoxCollider2D* target = item->GetTargetCollider();
    ASSERT_TRUE(target && target->IsEnabled());
    const stage::Vec3 drop = target->GetBounds().Center();

    // A drop beside the drawer: the key goes back to its slot and nothing else changes.
    DragToolTo(ScreenOf({drop.x - 5, drop.y + 1, 0}));
    EXPECT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem"));
    EXPECT_FALSE(item->IsDragStarted());
    EXPECT_FALSE(key->GetComponent<stage::SpriteRenderer>()->IsEnabled());
    EXPECT_NE(game.GetWords()[size_t(slot)].find("<sprite=2>"), std::string::npos);
    EXPECT_FALSE(Shown("Chapter_1/DeskDrawer/DrawerOpen"));

    // A drop on the drawer (the key is drawn a unit above the finger) opens it.
    DragToolTo(ScreenOf({drop.x, drop.y - 1, 0}), "tool_drag");
    EXPECT_FALSE(key->IsActiveSelf());
    EXPECT_TRUE(Shown("Chapter_1/DeskDrawer/DrawerOpen"));
    EXPECT_FALSE(Shown("Chapter_1/DeskDrawer/Keyhole"));
    EXPECT_FALSE(Shown("EpisodeCanvas/ToolPanel"));
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_EQ(game.GetWordAfterTool().find("<sprite"), std::string::npos) << "the revealed word lost its lock";
    stage::FrameLoop::Advance(2.0, FRAME);
    EXPECT_FALSE(game.IsSlotLocked(slot));
    stage::Backend::RequestScreenshot(Shot("tool_used"));
    stage::FrameLoop::Step(FRAME);

    // The gem is found and the episode is won.
    FindUntilStuck(game, 5);
    EXPECT_TRUE(game.GetGameStatus());
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(4 / FRAME), FRAME)) << Lines(quiet);
}


// Chapter 1's key comes with the tool lesson, which holds the clock from its collection to its
// drop; chapter 2's screwdriver has no lesson, so the clock can run out while it is held.
TEST_F(HintsAndToolsPlaythroughTest, TheTimeRunningOutMidDragLeavesTheToolInThePanelForTheBoughtTime) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 2, 2)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    stage::FrameLoop::Advance(0.5, FRAME);
    FindUntilStuck(game, 20);
    ASSERT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the screwdriver is in the panel";
    auto* item = stage::World::FindObjectOfType<DraggableItem>();
    ASSERT_TRUE(item);
    stage::Object* tool = item->GetObject();
    const stage::Vec3 drop = item->GetTargetCollider()->GetBounds().Center();

    // The player holds the tool over the room while the last second runs out.
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    stage::FrameLoop::Advance(timer->GetTimeRemaining() - 0.5f, 0.25f);
    stage::Object* slot = stage::World::FindByPath("EpisodeCanvas/ToolPanel/ToolItem", true);
    const auto from = stage::SceneQuery::TapPoint(*slot);
    ASSERT_TRUE(from.has_value());
    stage::InputQueue::PushMouseDown(*from);
    stage::FrameLoop::Step(FRAME);
    ASSERT_TRUE(item->IsDragStarted());
    EXPECT_FALSE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the tool left its slot";
    const stage::Vec2 over = ScreenOf({drop.x - 3, drop.y + 2, 0});
    for (int i = 1; i <= 10; ++i) {
        stage::InputQueue::PushMouseMove(*from + (over - *from) * (float(i) / 10));
        stage::FrameLoop::Step(FRAME);
    }
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetTimeIsUp(); }, 120, FRAME));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(FAILURE); }, int(8 / FRAME), FRAME)) << Lines(quiet);
    // Still held: the open dialog hides the tool. Released there: the drag ends as a miss.
    stage::InputQueue::PushMouseMove(over + stage::Vec2{5, 5});
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(tool->GetComponent<stage::SpriteRenderer>()->IsEnabled());
    stage::InputQueue::PushMouseUp(over);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(item->IsDragStarted());
    EXPECT_TRUE(tool->IsActiveSelf());
    // A press on the tool while the dialog is up does nothing.
    stage::InputQueue::PushMouseDown(*from);
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushMouseUp(*from);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(item->IsDragStarted());

    // Bought time: the screwdriver waits in its slot and opens the vent.
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    if (wallet->GetCoinsCount() < 600) wallet->AddCoins(600, true);
    TapElement(std::string(FAILURE) + "/Body/AddTimeButton");
    stage::FrameLoop::Advance(1.5, FRAME);
    ASSERT_FALSE(game.GetTimeIsUp());
    EXPECT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem"));
    DragToolTo(ScreenOf({drop.x, drop.y - 1, 0}));
    EXPECT_TRUE(Shown("Chapter_2/WallVent/VentOpen"));
    EXPECT_FALSE(tool->IsActiveSelf());
}


// Chapter 2's screwdriver opens the vent over the room key, the clue the episode ends on: both
// hints from their buttons, the drag, the clue dialog, then the victory.
TEST_F(HintsAndToolsPlaythroughTest, BothHintsAndTheScrewdriverLeadChapterTwoEpisodeTwoThroughItsClueToTheVictory) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 2, 2)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(wallet && timer);
    stage::FrameLoop::Advance(0.5, FRAME);
    ASSERT_TRUE(Shown("EpisodeCanvas/HourglassHintButton")) << "chapter 2 has the hourglass";

    const int hourglasses = wallet->GetTimeHintCount();
    const float before = timer->GetTimeRemaining();
    TapElement("EpisodeCanvas/HourglassHintButton");
    EXPECT_EQ(wallet->GetTimeHintCount(), hourglasses - 1);
    EXPECT_NEAR(timer->GetTimeRemaining(), before + 20, 0.2f);
    stage::FrameLoop::Advance(1.2, FRAME);

    const int magnifiers = wallet->GetLupeHintCount();
    TapElement("EpisodeCanvas/LupeHintButton");
    EXPECT_EQ(wallet->GetLupeHintCount(), magnifiers - 1);
    stage::FrameLoop::Advance(1.5, FRAME);
    EXPECT_TRUE(Shown("LupeHintSparkle"));

    FindUntilStuck(game, 20);
    ASSERT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the screwdriver waits in the panel";
    auto* item = stage::World::FindObjectOfType<DraggableItem>();
    ASSERT_TRUE(item);
    const stage::Vec3 drop = item->GetTargetCollider()->GetBounds().Center();
    DragToolTo(ScreenOf({drop.x, drop.y - 1, 0}));
    EXPECT_TRUE(Shown("Chapter_2/WallVent/VentOpen"));
    EXPECT_FALSE(Shown("Chapter_2/WallVent/Grille"));
    stage::FrameLoop::Advance(2.0, FRAME);
    stage::Backend::RequestScreenshot(Shot("chapter2_vent_open"));
    stage::FrameLoop::Step(FRAME);

    // The room key is the clue: its dialog comes before the episode ends.
    FindUntilStuck(game, 3);
    EXPECT_TRUE(game.GetGameStatus());
    EXPECT_TRUE(game.GetThereIsAClueObject());
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/ClueFoundedDialog"); }, int(3 / FRAME), FRAME))
        << Lines(quiet);
    EXPECT_FALSE(Shown(VICTORY));
    stage::FrameLoop::Advance(1.0, FRAME);
    stage::Backend::RequestScreenshot(Shot("chapter2_clue_dialog"));
    stage::FrameLoop::Step(FRAME);
    EXPECT_NE(TextAt("DialogsCanvas/ClueFoundedDialog/Body/Description").find("vent"), std::string::npos);
    TapElement("DialogsCanvas/ClueFoundedDialog/Body/CloseButton");
    stage::FrameLoop::Advance(0.5, FRAME);
    // The episode's end conversation asks what to do with the courier: the first answer.
    TapThroughConversation();
    if (const GraphicConversation* panel = DialogSystemController::Instance ? DialogSystemController::Instance->GetGraphicConversation() : nullptr) {
        stage::Object* choice = panel->GetChoiceDialog();
        if (choice && choice->IsActiveInHierarchy()) {
            if (stage::Object* first = choice->FindChild("FirstChoice")) TapWorld(first->GetTransform().GetPosition());
        }
    }
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(4 / FRAME), FRAME)) << Lines(quiet);
}

// Chapter 3's flashlight lights the space under the desk, where the train ticket lies.
TEST_F(HintsAndToolsPlaythroughTest, TheFlashlightOfChapterThreeLightsTheTicketUnderTheDesk) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 3, 2)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    stage::FrameLoop::Advance(0.5, FRAME);
    FindUntilStuck(game, 20);
    ASSERT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the flashlight waits in the panel";
    auto* item = stage::World::FindObjectOfType<DraggableItem>();
    ASSERT_TRUE(item);
    const stage::Vec3 drop = item->GetTargetCollider()->GetBounds().Center();
    DragToolTo(ScreenOf({drop.x, drop.y - 1, 0}), "chapter3_flashlight_drag");
    EXPECT_TRUE(Shown("Chapter_3/DeskKneehole/KneeholeLight"));
    stage::FrameLoop::Advance(2.0, FRAME);
    stage::Backend::RequestScreenshot(Shot("chapter3_ticket_lit"));
    stage::FrameLoop::Step(FRAME);
    FindUntilStuck(game, 3);
    EXPECT_TRUE(game.GetGameStatus());
    TapThroughConversation();
    EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(5 / FRAME), FRAME)) << Lines(quiet);
}

// Must-show and must-gone placements of chapters 2 and 3.
TEST_F(HintsAndToolsPlaythroughTest, MustShowPlacementsAreAskedForAndMustGoneOnesStayOut) {
    struct Case {
        int chapter, episode;
        const char* shown;
        std::vector<std::string> gone;
    };
    const Case cases[] = {{2, 3, "bellhop_bell_2", {"lipstick_2", "cocktail_glass_3"}},
                          {3, 1, "world_map_2", {"trophy_2", "crystal_ball_2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " episode " + std::to_string(c.episode));
        stage::LogCapture quiet;
        stage::FrameLoop::ResetForTests();
        Store().DeleteAll();
        // Pictures belong to the output they were made for: a new output loads them again.
        stage::Resources::Reset();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        ASSERT_TRUE(OpenEpisode(1280, 720, c.chapter, c.episode)) << Lines(quiet);
        bool asked = false;
        for (const auto& ref : GameController::Instance->GetGeneratedObjects()) {
            if (ref && ref->GetName() == c.shown) asked = true;
            for (const std::string& g : c.gone) EXPECT_NE(ref ? ref->GetName() : "", g);
        }
        EXPECT_TRUE(asked) << c.shown;
        const std::string chapter = "Chapter_" + std::to_string(c.chapter) + "/FindableObjects";
        stage::Object* placements = stage::World::FindByPath(chapter, true);
        ASSERT_TRUE(placements);
        for (size_t g = 0; g < placements->GetChildCount(); ++g) {
            for (size_t i = 0; i < placements->GetChild(g)->GetChildCount(); ++i) {
                const stage::Object* o = placements->GetChild(g)->GetChild(i);
                for (const std::string& gone : c.gone) {
                    if (o->GetName() == gone) {
                        EXPECT_FALSE(o->IsActiveInHierarchy()) << gone;
                    }
                }
            }
        }
        stage::Backend::Stop();
    }
}

}  // namespace
}  // namespace hog
