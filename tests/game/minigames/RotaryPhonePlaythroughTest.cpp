#include <gtest/gtest.h>

#include <string>

#include "MinigamePlaythrough.h"
#include "engine/render/WorldText.h"
#include "game/economy/AdsManager.h"
#include "game/economy/CurrenciesController.h"
#include "game/episode/IRewardedSkipAd.h"
#include "game/minigames/phone/Phone.h"
#include "game/minigames/phone/PhoneBook.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_3/RotaryPhoneMinigame";

// An advertising layer whose advertisement is always ready and always watched to its end.
class WatchedToTheEnd : public stage::Component, public IRewardedSkipAd {
public:
    bool ShowRewardedToSkipMinigame() override {
        ++shown;
        if (auto* game = GameController::Instance.Get()) game->SkipMinigame();
        return true;
    }
    void TryToLoadRewardedIfItsNotLoaded() override {}
    int shown = 0;
};

// Chapter 3 episode 4: the telephone on the desk opens the rotary phone; the number of the
// photographer's studio is looked up in the phone book and dialled hole by hole.
class RotaryPhonePlaythroughTest : public testing::MinigamePlaythrough {
protected:
    void OpenThePhone() {
        ASSERT_TRUE(OpenEpisode(1280, 720, 3, 4)) << Lines(quiet);
        TapThroughConversation();
        GameController& game = *GameController::Instance;
        ASSERT_EQ(game.GetEpisodeNumber(), 4);
        stage::FrameLoop::Advance(0.5, FRAME);
        ASSERT_TRUE(FindUntilMinigameOpens(game, ROOT)) << Lines(quiet);
        stage::FrameLoop::Advance(0.5, FRAME);
        phone = stage::World::FindObjectOfType<Phone>();
        ASSERT_TRUE(phone);
        ASSERT_TRUE(game.IsMinigameRunning());
    }

    static stage::Vec3 HoleOf(int digit) {
        stage::Object* hole = stage::World::FindByPath(std::string(ROOT) + "/Dial/Hole_" + std::to_string(digit), true);
        EXPECT_TRUE(hole) << digit;
        return hole ? hole->GetTransform().GetPosition() : stage::Vec3{};
    }
    std::string Display() const {
        stage::Object* o = stage::World::FindByPath(std::string(ROOT) + "/Display/Number", true);
        return o && o->GetComponent<stage::WorldText>() ? o->GetComponent<stage::WorldText>()->GetText() : "<none>";
    }
    // One digit: a press on its hole, then the dial turns to the stop and back.
    void DialDigit(int digit) {
        TapWorld(HoleOf(digit));
        stage::FrameLoop::RunUntil([&] { return !phone->IsAnimationStarted(); }, int(3.5 / FRAME), FRAME);
    }
    void DialNumber(const std::string& number) {
        for (char c : number) DialDigit(c - '0');
    }
    static std::string ShownConversation() {
        const DialogSystemController* story = DialogSystemController::Instance.Get();
        return story && DialogSystemController::isConversationShows && story->GetCurrConversation()
                   ? story->GetCurrConversation()->GetConversationId()
                   : std::string();
    }
    // The end conversation, the address written down and collected: the episode is won.
    void FinishAfterTheCall() {
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !ShownConversation().empty(); }, int(5 / FRAME), FRAME))
            << Lines(quiet);
        EXPECT_EQ(ShownConversation(), "part1_chapter_3_studio_call");
        EXPECT_FALSE(Shown(std::string(ROOT) + "/AddressWriting")) << "the address waits for the call to end";
        TapThroughConversation();
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/AddressWriting"); }, int(1 / FRAME), FRAME));
        stage::FrameLoop::Advance(2.0, FRAME);
        Screenshot("rotary_phone_address_writing");
        GameController& game = *GameController::Instance;
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetGameStatus(); }, int(6 / FRAME), FRAME)) << Lines(quiet);
        EXPECT_FALSE(Shown(ROOT));
        EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(6 / FRAME), FRAME)) << Lines(quiet);
    }

    stage::LogCapture quiet;
    Phone* phone = nullptr;
};

TEST_F(RotaryPhonePlaythroughTest, DiallingTheStudioFromThePhoneBookWinsTheAddress) {
    OpenThePhone();
    Screenshot("rotary_phone_start");
    // The book's pages turn to the photographers.
    auto* book = stage::World::FindObjectOfType<PhoneBook>();
    ASSERT_TRUE(book);
    const stage::Vec3 centre = book->GetTransform().GetPosition();
    for (int page = 1; page <= 2; ++page) {
        TapWorld({centre.x + 1.5f, centre.y, 0});
        stage::FrameLoop::Advance(0.5, FRAME);
        EXPECT_EQ(book->GetCurrentPage(), page);
    }

    DialDigit(4);
    // A press while the dial turns counts for nothing.
    TapWorld(HoleOf(3));
    stage::FrameLoop::Step(FRAME);
    TapWorld(HoleOf(9));
    EXPECT_EQ(phone->GetCollectedNumber(), "43");
    Screenshot("rotary_phone_midway");
    stage::FrameLoop::RunUntil([&] { return !phone->IsAnimationStarted(); }, int(3.5 / FRAME), FRAME);
    EXPECT_EQ(phone->GetCollectedNumber(), "43");
    EXPECT_EQ(Display(), "43");
    DialDigit(5);
    TapWorld(HoleOf(5));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return phone->IsCompleted(); }, int(3.5 / FRAME), FRAME));
    EXPECT_EQ(Display(), "4355");
    // The line rings: four dots, and the minigame ends with the studio's answer.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "...."; }, int(3 / FRAME), FRAME));
    FinishAfterTheCall();
    EXPECT_FALSE(GameController::Instance->IsMinigameRunning());
}

TEST_F(RotaryPhonePlaythroughTest, WrongNumbersShowTheBusyMessageTwiceAndThenTheHint) {
    OpenThePhone();
    const char* expected[] = {"part1_chapter_3_episode_4_wrong_number", "part1_chapter_3_episode_4_wrong_number",
                              "part1_chapter_3_episode_4_several_wrong_numbers",
                              "part1_chapter_3_episode_4_several_wrong_numbers"};
    for (int attempt = 0; attempt < 4; ++attempt) {
        DialNumber("435");
        TapWorld(HoleOf(4));
        // The busy signal: the number, then four dots half a second apart, then the message.
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "4354"; }, int(3.5 / FRAME), FRAME)) << attempt;
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "."; }, int(4 / FRAME), FRAME)) << attempt;
        EXPECT_TRUE(ShownConversation().empty());
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !ShownConversation().empty(); }, int(3 / FRAME), FRAME));
        EXPECT_EQ(ShownConversation(), expected[attempt]) << attempt;
        EXPECT_EQ(phone->GetWrongAttemptsCount(), attempt + 1);
        EXPECT_EQ(phone->GetCollectedNumber(), "");
        if (attempt == 2) Screenshot("rotary_phone_hint");
        TapThroughConversation();
    }
    EXPECT_FALSE(phone->IsCompleted());
    DialNumber("435");
    TapWorld(HoleOf(5));
    FinishAfterTheCall();
}

TEST_F(RotaryPhonePlaythroughTest, SkippingMidTurnWithCoinsRingsThroughAsTheRightNumberDoes) {
    OpenThePhone();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    const int coins = wallet->GetCoinsCount();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    // A digit on its way when the skip is paid.
    TapWorld(HoleOf(7));
    TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    ASSERT_TRUE(phone->IsAnimationStarted());
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton");
    EXPECT_EQ(wallet->GetCoinsCount(), coins - 500);
    EXPECT_TRUE(phone->IsCompleted());
    EXPECT_EQ(phone->GetCollectedNumber(), Phone::needToCallToNumber);
    FinishAfterTheCall();
}

TEST_F(RotaryPhonePlaythroughTest, TooFewCoinsKeepThePhoneAndAnAdvertisementSkipsIt) {
    OpenThePhone();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    ASSERT_TRUE(wallet->UseCoins(wallet->GetCoinsCount() - 499));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton");
    EXPECT_EQ(wallet->GetCoinsCount(), 499);
    EXPECT_FALSE(phone->IsCompleted());
    EXPECT_TRUE(GameController::Instance->IsMinigameRunning());

    // The market opened instead; closed again, the advertisement pays for the skip.
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowMarketDialog(false, true);
    stage::FrameLoop::Advance(0.6, FRAME);
    // The game's own advertising layer answers on the runtime's queue, which this in-process
    // episode does not run; a layer that is always watched to the end stands in for it here.
    if (AdsManager* real = AdsManager::instance.Get()) stage::World::Destroy(real->GetObject());
    stage::FrameLoop::Advance(0.1, FRAME);
    auto* ads = stage::Object::Create("Ads")->AddComponent<WatchedToTheEnd>();
    if (!Shown("DialogsCanvas/SkipMinigameDialog/Body/SkipWithAdButton")) {
        TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
        stage::FrameLoop::Advance(0.6, FRAME);
    }
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithAdButton");
    EXPECT_EQ(ads->shown, 1);
    EXPECT_TRUE(phone->IsCompleted());
    EXPECT_EQ(wallet->GetCoinsCount(), 499);
    FinishAfterTheCall();
}

}  // namespace
}  // namespace hog
