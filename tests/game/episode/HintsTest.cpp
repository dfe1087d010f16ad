/*
 * Plays whole episodes through their on-screen buttons and checks what a hint costs, shows and
 * records. A typical test opens an episode, taps through the conversation, reads baselines from
 * the wallet and the player history, taps a hint button and then steps frames until the effect can
 * be seen. The checks compare against those baselines rather than fixed stocks, so the order of
 * reading and tapping matters. The wallet, hints manager, game controller and camera are reached
 * through shared instances, while helpers in the fixture class set coins and stocks directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "PlaythroughFixture.h"
#include "engine/anim/Animator.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/WorldText.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/ShineMaterial.h"
#include "engine/ui/UiImage.h"
#include "game/episode/BuyHintsDialog.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/DraggableItem.h"
#include "game/episode/HintsManager.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {
namespace {

// A scene path that the tests extend with "/Body/..." to reach the pages, packs and close button
// of the dialog.
constexpr const char* BUY_HINTS = "DialogsCanvas/BuyHintsDialog";
constexpr const char* SPARKLE = "LupeHintSparkle";

// The hints of the episode screen in the real game: chapter 1, through its buttons and the input
// queue, with the analytics service keeping its events in the test's folder.
class HintsTest : public testing::PlaythroughTest {
protected:
    // Runs after each test, including those that never called StartAnalytics, so Shutdown is also
    // reached without a Configure in the same test. The service stops before the base fixture
    // tears down.
    void TearDown() override {
        stage::AnalyticsService::Shutdown();
        PlaythroughTest::TearDown();
    }

    // Configures the service first, then polls its dependency check. Each round steps one frame
    // and sleeps a millisecond, so both frame-driven and background work can move on; after 2000
    // rounds, at least two seconds of real time, the wait gives up and IsReady decides.
    void StartAnalytics() {
        stage::AnalyticsService::Options options;
        // Events() reads the same file name, so the two must change together.
        options.eventsFile = _folder / "events.jsonl";
        stage::AnalyticsService::Configure(options);
        auto check = stage::AnalyticsService::CheckAndFixDependenciesAsync();
        for (int i = 0; i < 2000 && !check->IsDone(); ++i) {
            stage::FrameLoop::Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(stage::AnalyticsService::IsReady());
    }
    // Reads the whole file afresh on each call, so the result is a snapshot that can be kept and
    // compared with a later one. A file that cannot be opened gives an empty string.
    std::string Events() const {
        std::ifstream file(_folder / "events.jsonl");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static CurrenciesController& Wallet() { return *CurrenciesController::Instance; }
    // Moves the balance by the difference, through the wallet's own calls. With 3000 coins and a
    // target of 2199 it uses 801; with 500 it adds 1699; an equal balance changes nothing.
    static void SetCoins(int coins) {
        const int now = Wallet().GetCoinsCount();
        if (now > coins) Wallet().UseCoins(now - coins);
        if (now < coins) Wallet().AddCoins(coins - now, true);
    }
    // Uses hints up straight from the wallet until each call reports that none was left, without
    // tapping the buttons. The manager is then told to update, because the change did not come
    // through it; with no manager present that step is skipped.
    static void EmptyStocks() {
        while (Wallet().UseLupeHint()) {
        }
        while (Wallet().UseTimeHint()) {
        }
        if (HintsManager* hints = HintsManager::Instance.Get()) hints->UpdateHintsInfo();
    }
    // The player history as one string. Tests look at the letters at its end: H and T for used
    // hints, Bh and Bt for bought packs.
    static std::string Trail() { return GamePreferences::Get(PrefKeys::PLAYER_HISTORY); }

    // Finds asked objects until only words that wait for the tool are left.
    static void FindAllThatCanBeFound(GameController& game) {
        // Twenty rounds cap the loop, so a tap that finds nothing cannot keep it going forever. It
        // also stops once the game reports a status.
        for (int guard = 0; guard < 20 && !game.GetGameStatus(); ++guard) {
            // The next target may take a while to appear, so up to two seconds of frames are
            // allowed; the division turns seconds into a frame count.
            stage::FrameLoop::RunUntil([&] { return NextTarget(game) != nullptr; }, int(2 / FRAME), FRAME);
            stage::Object* target = NextTarget(game);
            // No target after the wait is the normal way out: the words still open cannot be found
            // by tapping.
            if (!target) return;
            TapWorld(target->GetTransform().GetPosition());
            stage::FrameLoop::Advance(2.2, FRAME);
        }
    }
};

TEST_F(HintsTest, EmptyStocksOpenTheBuyHintsDialogOnTheirPageAndSpendNothing) {
    // Created before the episode opens, so the lines logged while opening can be printed if that
    // step fails.
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 3)) << Lines(quiet);
    TapThroughConversation();
    stage::FrameLoop::Advance(0.5, FRAME);
    EmptyStocks();
    // Both baselines are read after the stocks were emptied, so the final comparison covers the
    // dialog visits alone.
    const int coins = Wallet().GetCoinsCount();
    const std::string trail = Trail();
    // Each empty stock shows its "+" sign.
    EXPECT_TRUE(Shown("EpisodeCanvas/LupeHintButton/Plus"));
    EXPECT_TRUE(Shown("EpisodeCanvas/HourglassHintButton/Plus"));
    EXPECT_EQ(TextAt("EpisodeCanvas/LupeHintButton/Count/Label"), "0");
    stage::Backend::RequestScreenshot(Shot("hints_empty_stocks"));
    stage::FrameLoop::Step(FRAME);

    struct Case {
        const char* button;
        const char* page;
        const char* otherPage;
    };
    // The rows mirror each other: the page one button must open is the page the other must keep
    // hidden.
    const Case cases[] = {
        {"EpisodeCanvas/LupeHintButton", "MagnifierPage", "HourglassPage"},
        {"EpisodeCanvas/HourglassHintButton", "HourglassPage", "MagnifierPage"},
    };
    const float before = stage::World::FindObjectOfType<Timer>()->GetTimeRemaining();
    for (const Case& c : cases) {
        TapElement(c.button);
        stage::FrameLoop::Advance(0.6, FRAME);
        ASSERT_TRUE(Shown(BUY_HINTS)) << c.button;
        EXPECT_TRUE(Shown(std::string(BUY_HINTS) + "/Body/" + c.page)) << c.button;
        EXPECT_FALSE(Shown(std::string(BUY_HINTS) + "/Body/" + c.otherPage)) << c.button;
        EXPECT_FALSE(Shown(SPARKLE));
        EXPECT_FALSE(HintsManager::Instance->GetLupeHintIsActive());
        TapElement(std::string(BUY_HINTS) + "/Body/CloseButton");
        stage::FrameLoop::Advance(0.2, FRAME);
        // Each round has to end with the dialog closed, or the next row would find it already up
        // and prove nothing about its own button.
        EXPECT_FALSE(Shown(BUY_HINTS));
    }
    EXPECT_EQ(Wallet().GetCoinsCount(), coins);
    EXPECT_EQ(Wallet().GetLupeHintCount(), 0);
    EXPECT_EQ(Wallet().GetTimeHintCount(), 0);
    EXPECT_EQ(Trail(), trail);
    EXPECT_FALSE(CameraMovement::Instance->IsBlocked()) << "an empty stock leaves the camera free";
    // The dialog held the timer while it was up; no time was added.
    EXPECT_LE(stage::World::FindObjectOfType<Timer>()->GetTimeRemaining(), before);
}

TEST_F(HintsTest, APackBoughtWithExactlyItsPriceLeavesNoCoinsAndFillsTheStock) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 3)) << Lines(quiet);
    TapThroughConversation();
    stage::FrameLoop::Advance(0.5, FRAME);
    EmptyStocks();
    struct Case {
        const char* button;
        const char* pack;
        int price;
        int count;
        bool magnifier;
        const char* trail;
    };
    // The market's prices: magnifier 1/3/5 for 800/2200/3500, hourglass 1/3/5 for 500/1400/2000.
    const Case cases[] = {
        {"EpisodeCanvas/LupeHintButton", "MagnifierPage/Pack3", 2200, 3, true, "Bh"},
        {"EpisodeCanvas/HourglassHintButton", "HourglassPage/Pack5", 2000, 5, false, "Bt"},
        {"EpisodeCanvas/LupeHintButton", "MagnifierPage/Pack1", 800, 1, true, "Bh"},
    };
    // The rows share one wallet and build on each other. The first leaves three magnifiers, the
    // second five hourglasses, so the third starts with a magnifier stock of 3 and must empty it
    // before its button opens the dialog.
    for (const Case& c : cases) {
        const int stock = c.magnifier ? Wallet().GetLupeHintCount() : Wallet().GetTimeHintCount();
        if (stock > 0) {
            // A stock that is not empty uses a hint: empty it again first.
            EmptyStocks();
        }
        // One coin short: the market is asked for and nothing changes.
        SetCoins(c.price - 1);
        TapElement(c.button);
        stage::FrameLoop::Advance(0.6, FRAME);
        ASSERT_TRUE(Shown(BUY_HINTS)) << c.pack;
        if (c.pack == std::string("MagnifierPage/Pack3")) {
            stage::Backend::RequestScreenshot(Shot("buy_hints_dialog"));
            stage::FrameLoop::Step(FRAME);
        }
        TapElement(std::string(BUY_HINTS) + "/Body/" + c.pack);
        // For Pack3 the wallet holds 2199 against a price of 2200, so the coins must still be 2199
        // and the stock 0.
        EXPECT_EQ(Wallet().GetCoinsCount(), c.price - 1) << c.pack;
        EXPECT_EQ(c.magnifier ? Wallet().GetLupeHintCount() : Wallet().GetTimeHintCount(), 0) << c.pack;
        EXPECT_TRUE(Shown(BUY_HINTS)) << c.pack;
        // Short of coins the market opens on its coins page; the player closes it again.
        stage::FrameLoop::Advance(0.6, FRAME);
        ASSERT_TRUE(Shown("DialogsCanvas/MarketDialog/Body/CoinsPage")) << c.pack;
        // The hints dialog stays up beneath this, so once the market is gone the same pack can be
        // tapped again without reopening anything.
        TapElement("DialogsCanvas/MarketDialog/Body/Close");
        stage::FrameLoop::Advance(0.3, FRAME);
        EXPECT_FALSE(Shown("DialogsCanvas/MarketDialog")) << c.pack;
        // Exactly the price: all of it goes, the pack arrives, the dialog closes.
        SetCoins(c.price);
        // Read after the refused attempt, so the comparison below covers the successful purchase
        // only.
        const std::string trail = Trail();
        TapElement(std::string(BUY_HINTS) + "/Body/" + c.pack);
        EXPECT_EQ(Wallet().GetCoinsCount(), 0) << c.pack;
        EXPECT_EQ(c.magnifier ? Wallet().GetLupeHintCount() : Wallet().GetTimeHintCount(), c.count) << c.pack;
        EXPECT_EQ(Trail(), trail + c.trail);
        stage::FrameLoop::Advance(0.6, FRAME);
        EXPECT_FALSE(Shown(BUY_HINTS)) << c.pack;
        const std::string counter = std::string(c.button) + "/Count/Label";
        EXPECT_EQ(TextAt(counter), std::to_string(c.count)) << c.pack;
        EXPECT_FALSE(Shown(std::string(c.button) + "/Plus")) << c.pack;
    }
}

TEST_F(HintsTest, AnHourglassAtFiveSecondsLeftShowsPlusTwentyAndGivesTwentyFive) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 3)) << Lines(quiet);
    TapThroughConversation();
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    ASSERT_TRUE(timer);
    // Episode 3 of chapter 1 has the hourglass (the first three teach the magnifier alone).
    ASSERT_TRUE(Shown("EpisodeCanvas/HourglassHintButton"));
    // Quarter-second steps pass the long stretch quickly; single frames then do the last part, so
    // the reading lands at five seconds or just under.
    stage::FrameLoop::Advance(timer->GetTimeRemaining() - 5, 0.25f);
    stage::FrameLoop::RunUntil([&] { return timer->GetTimeRemaining() <= 5; }, 60, FRAME);
    const float left = timer->GetTimeRemaining();
    const int stock = Wallet().GetTimeHintCount();
    ASSERT_GT(stock, 0);
    TapElement("EpisodeCanvas/HourglassHintButton");
    // With 5 seconds left the timer should read about 25. The three frames of tolerance leave room
    // for time that runs while the tap is played.
    EXPECT_NEAR(timer->GetTimeRemaining(), left + 20, 3 * FRAME);
    EXPECT_EQ(Wallet().GetTimeHintCount(), stock - 1);
    EXPECT_EQ(Trail().back(), 'T');

    // The label rises and the shine sweeps the timer.
    stage::Object* label = stage::World::FindByPath("AddedSeconds", true);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->IsActiveInHierarchy());
    EXPECT_EQ(label->GetComponent<stage::WorldText>()->GetText(), "+20 sec");
    auto* image = stage::World::FindByPath("EpisodeCanvas/Timer", true)->GetComponent<stage::UiImage>();
    // The timer image carries a material only while the shine runs; further down the same pointer
    // must be null again.
    ASSERT_TRUE(image->GetMaterial());
    stage::FrameLoop::Advance(0.65, FRAME);
    EXPECT_GT(image->GetMaterial()->GetFloat(stage::ShineMaterial::POSITION), 0.3f);
    EXPECT_GT(label->GetTransform().GetPosition().y, 0.3f);
    stage::Backend::RequestScreenshot(Shot("hourglass_shine"));
    stage::FrameLoop::Step(FRAME);
    stage::FrameLoop::Advance(0.6, FRAME);
    EXPECT_FALSE(image->GetMaterial());
    EXPECT_FALSE(label->IsActiveInHierarchy());
    // The two waits of 0.65 and 0.6 seconds plus the screenshot frame and the tap come to roughly
    // 1.3 seconds, so from 25 the timer should be near 23.7.
    EXPECT_NEAR(timer->GetTimeRemaining(), left + 20 - 1.3f, 0.1f);
}

TEST_F(HintsTest, APaidMagnifierLogsAndTheFreeOneAfterAFailureTakesAndLogsNothing) {
    stage::LogCapture quiet;
    StartAnalytics();
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 3)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    stage::FrameLoop::Advance(0.5, FRAME);
    const int stock = Wallet().GetLupeHintCount();
    TapElement("EpisodeCanvas/LupeHintButton");
    ASSERT_EQ(Wallet().GetLupeHintCount(), stock - 1);
    EXPECT_EQ(Trail().back(), 'H');
    stage::FrameLoop::Advance(1.5, FRAME);
    // Finding the hinted word frees the magnifier again.
    const std::string hinted = HintsManager::Instance->GetLupeHintWord();
    for (const auto& ref : game.GetGeneratedObjects()) {
        auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
        // Skips empty references and objects already found, so the tap goes to an open object with
        // the hinted word. One is enough, hence the break.
        if (f && f->GetWord() == hinted && !f->IsFounded()) {
            TapWorld(ref->GetTransform().GetPosition());
            break;
        }
    }
    EXPECT_FALSE(HintsManager::Instance->GetLupeHintIsActive());
    stage::FrameLoop::Advance(2.2, FRAME);
    const std::string paid = Events();
    // The closing quote is part of the search text: it matches the name that ends in "used" and
    // not the longer names that go on with "_remaining_time" or "_on_placement".
    EXPECT_NE(paid.find("part1_hint_highlight_used\""), std::string::npos) << paid;
    EXPECT_NE(paid.find("ch_1_ep_3"), std::string::npos) << paid;
    EXPECT_NE(paid.find("part1_hint_highlight_used_remaining_time"), std::string::npos) << paid;
    EXPECT_NE(paid.find("part1_hint_highlight_used_on_placement"), std::string::npos) << paid;

    // The time runs out: the free hint points at a missing object before the failure dialog.
    Timer* timer = stage::World::FindObjectOfType<Timer>();
    stage::FrameLoop::Advance(timer->GetTimeRemaining() - 1, 0.25f);
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetTimeIsUp(); }, 120, FRAME));
    // The order is the point here: the sparkle must come up while the failure dialog is still
    // hidden, and the dialog must follow within three more seconds.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(SPARKLE); }, int(4 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_FALSE(Shown(FAILURE));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(FAILURE); }, int(3 / FRAME), FRAME));
    EXPECT_EQ(Wallet().GetLupeHintCount(), stock - 1);
    const std::string after = Events();
    // Counts occurrences by searching again one character past each match.
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
        return n;
    };
    // The counts before and after the free hint must be equal. Leaving out the "part1_" prefix
    // makes the search wider, so a hint event under another prefix would be noticed too.
    EXPECT_EQ(count(after, "hint_highlight_used\""), count(paid, "hint_highlight_used\"")) << after;
    EXPECT_EQ(count(after, "hint_highlight_used_on_placement"), count(paid, "hint_highlight_used_on_placement"));
    const std::string trail = Trail();
    // One H in the whole history: the paid hint wrote it and the free one added none.
    EXPECT_EQ(std::count(trail.begin(), trail.end(), 'H'), 1) << trail;
}

TEST_F(HintsTest, WithNothingToPointAtTheMagnifierCostsNothingAndFreesTheCamera) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 3)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    stage::FrameLoop::Advance(0.5, FRAME);
    // The panel names nothing that lies in the room.
    for (stage::Text* slot : game.GetPanelWords()) slot->SetText("Nothing Here");
    const int stock = Wallet().GetLupeHintCount();
    // Other trails may exist in the scene, so the test compares counts before and after instead of
    // expecting zero.
    const size_t objects = stage::World::FindObjectsOfType<stage::TrailRenderer>().size();
    TapElement("EpisodeCanvas/LupeHintButton");
    EXPECT_EQ(Wallet().GetLupeHintCount(), stock);
    EXPECT_FALSE(HintsManager::Instance->GetLupeHintIsActive());
    stage::FrameLoop::Advance(1.5, FRAME);
    EXPECT_FALSE(Shown(SPARKLE));
    EXPECT_FALSE(CameraMovement::Instance->IsBlocked());
    EXPECT_EQ(stage::World::FindObjectsOfType<stage::TrailRenderer>().size(), objects) << "the trail made for it is gone";
}

TEST_F(HintsTest, WithOnlyTheToolsWordLeftTheSparkleSitsOnTheDropTarget) {
    stage::LogCapture quiet;
    ASSERT_TRUE(OpenEpisode(1280, 720, 1, 2)) << Lines(quiet);
    TapThroughConversation();
    GameController& game = *GameController::Instance;
    stage::FrameLoop::Advance(0.5, FRAME);
    FindAllThatCanBeFound(game);
    ASSERT_TRUE(Shown("EpisodeCanvas/ToolPanel/ToolItem")) << "the key is in the panel";
    int left = 0;
    // A found word leaves an empty string in its place, so only non-empty entries count as open.
    for (const auto& w : game.GetWords()) left += w.empty() ? 0 : 1;
    ASSERT_EQ(left, 1) << "only the gem is left";

    TapElement("EpisodeCanvas/LupeHintButton");
    ASSERT_TRUE(HintsManager::Instance->GetLupeHintIsActive());
    stage::FrameLoop::Advance(1.5, FRAME);
    ASSERT_TRUE(Shown(SPARKLE));
    auto* item = stage::World::FindObjectOfType<DraggableItem>();
    ASSERT_TRUE(item);
    // The expected spot is the centre of the collider the item must be dropped on, not the item's
    // own position. Only x and y are compared, as depth does not matter for where the sparkle
    // appears.
    const stage::Vec3 target = item->GetTargetCollider()->GetBounds().Center();
    const stage::Vec3 sparkle = stage::World::FindByPath(SPARKLE, true)->GetTransform().GetPosition();
    EXPECT_NEAR(sparkle.x, target.x, 1e-3f);
    EXPECT_NEAR(sparkle.y, target.y, 1e-3f);
    auto* animator = stage::World::FindByPath("EpisodeCanvas/ToolPanel/ToolItem", true)->GetComponent<stage::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(animator->IsPlaying("toolHIntAnim"));

    // The key's use ends the sparkle.
    game.ToolWordIsAvailable();
    // No frame is stepped after the call above, so the call itself has to hide the sparkle and
    // clear the active hint.
    EXPECT_FALSE(Shown(SPARKLE));
    EXPECT_FALSE(HintsManager::Instance->GetLupeHintIsActive());
}

}  // namespace
}  // namespace hog
