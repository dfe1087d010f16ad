#include <gtest/gtest.h>

#include "DownloadedMinigamePlaythrough.h"
#include "game/minigames/suitcase/LockElementAnim.h"
#include "game/minigames/suitcase/LockerRightOrderController.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_4/SuitcaseLockMinigame";

// Chapter 4 episode 1: the old suitcase behind the hotel opens a lock of five spring pins that
// the master key pushes in, one at a time, in the order the luggage tag gives.
class SuitcaseLockPlaythroughTest : public testing::DownloadedMinigamePlaythrough {
protected:
    void Open() {
        ASSERT_TRUE(OpenMinigame(4, 1, ROOT)) << Lines(quiet);
        lock = stage::World::FindObjectOfType<LockerRightOrderController>();
        ASSERT_TRUE(lock);
        ASSERT_TRUE(GameController::Instance->IsMinigameRunning());
    }

    // A press on the pin through the input queue, then time for the key's trip and the report.
    void PressPin(int number, float wait = 1.2f) {
        LockElementAnim* pin = lock->GetPin(number);
        ASSERT_TRUE(pin);
        const stage::Vec3 head = pin->GetTransform().GetPosition() + stage::Vec3{0, 0.3f, 0};
        TapWorld(head);
        stage::FrameLoop::Advance(wait, FRAME);
    }

    stage::LogCapture quiet;
    LockerRightOrderController* lock = nullptr;
};

TEST_F(SuitcaseLockPlaythroughTest, TheRightOrderOpensTheSuitcaseAndCollectsTheSachet) {
    Open();
    Screenshot("suitcase_lock_start");
    PressPin(5);
    PressPin(2);
    EXPECT_TRUE(lock->GetPin(5)->IsPushed());
    EXPECT_TRUE(lock->GetPin(2)->IsPushed());
    Screenshot("suitcase_lock_midway");
    PressPin(3);
    PressPin(1);
    EXPECT_FALSE(lock->IsCompleted());
    PressPin(4, 0.05f);
    // The last push reports 0.7 s after the key has turned.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return lock->IsCompleted(); }, int(2 / FRAME), FRAME)) << Lines(quiet);
    EXPECT_EQ(lock->GetWrongAttempts(), 0);
    stage::FrameLoop::Advance(0.5, FRAME);
    EXPECT_TRUE(Shown(std::string(ROOT) + "/OpenedSuitcase"));
    EXPECT_TRUE(Shown(std::string(ROOT) + "/Lavender Sachet"));
    Screenshot("suitcase_lock_solved");
    ExpectVictory(quiet);
}

TEST_F(SuitcaseLockPlaythroughTest, AWrongPinReleasesEveryPinWithTheHeroinesWord) {
    Open();
    PressPin(5);
    PressPin(2);
    PressPin(1);
    EXPECT_EQ(lock->GetWrongAttempts(), 1);
    for (int pin = 1; pin <= 5; ++pin) EXPECT_FALSE(lock->GetPin(pin)->IsPushed()) << pin;
    ASSERT_TRUE(DialogSystemController::isConversationShows) << Lines(quiet);
    const auto shown = DialogSystemController::Instance->GetCurrConversation();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetConversationId(), "part1_suitcase_wrong_pin");
    stage::FrameLoop::Advance(1.0, FRAME);
    Screenshot("suitcase_lock_wrong_pin");
    TapThroughConversation();
    // A fresh start from pin 5 works.
    for (int pin : {5, 2, 3, 1, 4}) PressPin(pin);
    EXPECT_TRUE(lock->IsCompleted());
    ExpectVictory(quiet);
}

TEST_F(SuitcaseLockPlaythroughTest, APinPressedWhileTheKeyTravelsIsIgnored) {
    Open();
    LockElementAnim* five = lock->GetPin(5);
    LockElementAnim* two = lock->GetPin(2);
    TapWorld(five->GetTransform().GetPosition() + stage::Vec3{0, 0.3f, 0});
    stage::FrameLoop::Advance(0.1, FRAME);
    EXPECT_TRUE(lock->IsBusy());
    TapWorld(two->GetTransform().GetPosition() + stage::Vec3{0, 0.3f, 0});
    stage::FrameLoop::Advance(1.5, FRAME);
    EXPECT_TRUE(five->IsPushed());
    EXPECT_FALSE(two->IsPushed()) << "the second press came while the key was on its way";
    EXPECT_EQ(lock->GetOrder().PushedCount(), 1);
    EXPECT_FALSE(lock->IsBusy());
    // A pushed pin's collider is off: pressing it again changes nothing.
    PressPin(5);
    EXPECT_EQ(lock->GetWrongAttempts(), 0);
    EXPECT_EQ(lock->GetOrder().PushedCount(), 1);
}

TEST_F(SuitcaseLockPlaythroughTest, SkippingOpensTheSuitcaseWithTheSameSachetWhateverPinsAreIn) {
    Open();
    PressPin(5);
    PressPin(2);
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    const int coins = wallet->GetCoinsCount();
    SkipWithCoins();
    EXPECT_EQ(wallet->GetCoinsCount(), coins - 500);
    EXPECT_TRUE(lock->IsCompleted());
    EXPECT_TRUE(Shown(std::string(ROOT) + "/OpenedSuitcase"));
    EXPECT_FALSE(Shown(std::string(ROOT) + "/ClosedSuitcase"));
    ExpectVictory(quiet);
}

}  // namespace
}  // namespace hog
