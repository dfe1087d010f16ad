/*
 * Plays the rotary phone minigame through real taps on the scene, from opening the episode to the
 * victory screen. Each test opens the phone first, then dials, skips or alters the setup, and
 * watches the collected number, the display text and the shown conversation. Waits advance the
 * frame loop until a condition holds or a time limit runs out. The tests that win by dialling the
 * studio or by skipping share one closing sequence, in which the call comes before the address.
 */
#include <gtest/gtest.h>

#include <string>

#include "MinigamePlaythrough.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/WorldText.h"
#include "game/flow/Episode.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/economy/CurrenciesController.h"
#include "engine/platform/Runtime.h"
#include "engine/services/AdService.h"
#include "game/economy/AdsManager.h"
#include "game/minigames/phone/Phone.h"
#include "game/minigames/phone/PhoneBook.h"

namespace hog {
namespace {

constexpr const char* ROOT = "Chapter_3/RotaryPhoneMinigame";

// Chapter 3 episode 4: the telephone on the desk opens the rotary phone; the number of the
// photographer's studio is looked up in the phone book and dialled hole by hole.
class RotaryPhonePlaythroughTest : public testing::MinigamePlaythrough {
protected:
    // Has to run before any helper that uses phone, since it sets that pointer. It returns void
    // because the fatal ASSERT macros need a function without a result.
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

    // Uses EXPECT rather than ASSERT because it returns a value; a missing hole is reported with
    // its digit and the origin is returned in its place.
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
        // The wait ends as soon as the dial is back, after 3.5 seconds at the latest. It is needed
        // between digits because a press during a turn is ignored. RunUntil takes its limit in
        // frames, hence the division by FRAME.
        stage::FrameLoop::RunUntil([&] { return !phone->IsAnimationStarted(); }, int(3.5 / FRAME), FRAME);
    }
    void DialNumber(const std::string& number) {
        // Subtracting '0' turns a character into its digit, so the string may hold digits only.
        for (char c : number) DialDigit(c - '0');
    }
    // An empty result covers a missing controller, no conversation on screen and no current
    // conversation alike, so callers can simply poll for empty or not empty.
    static std::string ShownConversation() {
        const DialogSystemController* story = DialogSystemController::Instance.Get();
        return story && DialogSystemController::isConversationShows && story->GetCurrConversation()
                   ? story->GetCurrConversation()->GetConversationId()
                   : std::string();
    }
    // The end conversation, the address written down and collected: the episode is won.
    void FinishAfterTheCall() {
        // Expects the call to be ringing or about to ring, and allows five seconds for the
        // conversation to appear.
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !ShownConversation().empty(); }, int(5 / FRAME), FRAME))
            << Lines(quiet);
        EXPECT_EQ(ShownConversation(), "part1_chapter_3_studio_call");
        EXPECT_FALSE(Shown(std::string(ROOT) + "/AddressWriting")) << "the address waits for the call to end";
        TapThroughConversation();
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/AddressWriting"); }, int(1 / FRAME), FRAME));
        stage::FrameLoop::Advance(2.0, FRAME);
        Screenshot("rotary_phone_address_writing");
        GameController& game = *GameController::Instance;
        // The address stays up for a while before the episode counts as won, so the status is
        // polled; the minigame must be gone by then, and the victory screen may follow later.
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetGameStatus(); }, int(6 / FRAME), FRAME)) << Lines(quiet);
        EXPECT_FALSE(Shown(ROOT));
        EXPECT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(VICTORY); }, int(6 / FRAME), FRAME)) << Lines(quiet);
    }

    // Collects the log for the whole test, so that failure messages can print it through
    // Lines(quiet).
    stage::LogCapture quiet;
    // Points into the loaded scene and is not owned here; it is null until OpenThePhone finds the
    // object.
    Phone* phone = nullptr;
};

TEST_F(RotaryPhonePlaythroughTest, DiallingTheStudioFromThePhoneBookWinsTheAddress) {
    OpenThePhone();
    Screenshot("rotary_phone_start");
    // The book's pages turn to the photographers.
    auto* book = stage::World::FindObjectOfType<PhoneBook>();
    ASSERT_TRUE(book);
    const stage::Vec3 centre = book->GetTransform().GetPosition();
    // Each tap lands 1.5 units right of the book's centre and turns one page forward; the half
    // second lets one turn finish before the next tap.
    for (int page = 1; page <= 2; ++page) {
        TapWorld({centre.x + 1.5f, centre.y, 0});
        stage::FrameLoop::Advance(0.5, FRAME);
        EXPECT_EQ(book->GetCurrentPage(), page);
    }

    // The number card in the dial's middle shows up close, and a press puts it away.
    const std::string zoomed = std::string(ROOT) + "/ZoomedNumberCard";
    TapWorld(stage::World::FindByPath(std::string(ROOT) + "/NumberCard", true)->GetTransform().GetPosition());
    EXPECT_TRUE(Shown(zoomed));
    TapWorld(stage::World::FindByPath(zoomed, true)->GetTransform().GetPosition());
    EXPECT_FALSE(Shown(zoomed));
    EXPECT_EQ(phone->GetCollectedNumber(), "") << "neither press dialled";

    // The first digit runs its full turn, so the 3 pressed next is accepted.
    DialDigit(4);
    // A press while the dial turns counts for nothing.
    TapWorld(HoleOf(3));
    // One frame puts the dial in motion before the 9 is pressed. The number already reads 43 at
    // this point, so a digit is collected at its press and not when the dial returns.
    stage::FrameLoop::Step(FRAME);
    TapWorld(HoleOf(9));
    EXPECT_EQ(phone->GetCollectedNumber(), "43");
    Screenshot("rotary_phone_midway");
    stage::FrameLoop::RunUntil([&] { return !phone->IsAnimationStarted(); }, int(3.5 / FRAME), FRAME);
    // Checked again after the turn, to show that the ignored 9 was not queued up and added late.
    EXPECT_EQ(phone->GetCollectedNumber(), "43");
    EXPECT_EQ(Display(), "43");
    DialDigit(5);
    // The last digit is a bare tap, because the wait below follows the turn until the phone
    // reports completion.
    TapWorld(HoleOf(5));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return phone->IsCompleted(); }, int(3.5 / FRAME), FRAME));
    EXPECT_EQ(Display(), "4355");
    // The line rings: four dots, and the minigame ends with the studio's answer.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "...."; }, int(3 / FRAME), FRAME));
    FinishAfterTheCall();
    EXPECT_FALSE(GameController::Instance->IsMinigameRunning());
}

TEST_F(RotaryPhonePlaythroughTest, AHoleThatNeverMeetsTheStopTurnsForTheWholeLimitAndBackAndStillCounts) {
    OpenThePhone();
    stage::Object* stop = stage::World::FindByPath(std::string(ROOT) + "/FingerStop", true);
    ASSERT_TRUE(stop);
    // Moves the finger stop far away from the dial, so that the hole can't reach it and only the
    // time limit ends the forward turn.
    stop->GetTransform().SetPosition({40, 40, 0});
    TapWorld(HoleOf(1));
    int frames = 0;
    // The cap of five seconds of frames keeps the test from hanging if the dial never comes to
    // rest.
    while (phone->IsAnimationStarted() && frames < int(5 / FRAME)) {
        stage::FrameLoop::Step(FRAME);
        ++frames;
    }
    // The turn back takes as long as the turn out, which makes twice the limit; three frames are
    // allowed for rounding to whole steps.
    EXPECT_NEAR(frames * FRAME, 2 * Phone::FORWARD_LIMIT, 3 * FRAME);
    EXPECT_EQ(phone->GetCollectedNumber(), "1");
    EXPECT_EQ(Display(), "1");
}

TEST_F(RotaryPhonePlaythroughTest, WithTheSoundOffTheDialTurnsTheSameButSilently) {
    OpenThePhone();
    auto* dialSound = stage::World::FindByPath(std::string(ROOT) + "/DialSound", true)->GetComponent<stage::AudioSource>();
    ASSERT_TRUE(dialSound);
    // Switched off after the phone has opened, so the press itself must respect the current
    // setting.
    GamePreferences::Set(PrefKeys::SOUND_STATE, 0);
    TapWorld(HoleOf(2));
    EXPECT_TRUE(phone->IsAnimationStarted());
    EXPECT_FALSE(dialSound->IsPlaying());
    // The silent turn has to end before the next press, or the 3 would be ignored.
    stage::FrameLoop::RunUntil([&] { return !phone->IsAnimationStarted(); }, int(3.5 / FRAME), FRAME);
    GamePreferences::Set(PrefKeys::SOUND_STATE, 1);
    TapWorld(HoleOf(3));
    EXPECT_TRUE(dialSound->IsPlaying());
    // Holds both digits, so the one dialled in silence counted like the other.
    EXPECT_EQ(phone->GetCollectedNumber(), "23");
}

TEST_F(RotaryPhonePlaythroughTest, WithoutAnEndConversationTheAddressIsWrittenAtOnce) {
    OpenThePhone();
    // An episode whose data lists no conversation for the end of the minigame.
    Episode* episode = stage::World::FindObjectOfType<Episode>();
    ASSERT_TRUE(episode && episode->GetEpisodeInfo());
    episode->GetEpisodeInfo()->SetConversations({}, {});
    // The reload must follow the change above, so that the controller works from the emptied
    // lists.
    DialogSystemController::Instance->LoadConversations();
    DialNumber("435");
    TapWorld(HoleOf(5));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown(std::string(ROOT) + "/AddressWriting"); }, int(6 / FRAME), FRAME))
        << Lines(quiet);
    // The address is up and no conversation was opened on the way to it.
    EXPECT_TRUE(ShownConversation().empty());
    GameController& game = *GameController::Instance;
    EXPECT_TRUE(stage::FrameLoop::RunUntil([&] { return game.GetGameStatus(); }, int(7 / FRAME), FRAME)) << Lines(quiet);
}

TEST_F(RotaryPhonePlaythroughTest, WrongNumbersShowTheBusyMessageTwiceAndThenTheHint) {
    OpenThePhone();
    // One entry for each attempt: the message changes at the third wrong number and stays the same
    // at the fourth.
    const char* expected[] = {"part1_chapter_3_episode_4_wrong_number", "part1_chapter_3_episode_4_wrong_number",
                              "part1_chapter_3_episode_4_several_wrong_numbers",
                              "part1_chapter_3_episode_4_several_wrong_numbers"};
    for (int attempt = 0; attempt < 4; ++attempt) {
        DialNumber("435");
        // Makes 4354, which differs from the right number 4355 in its last digit only.
        TapWorld(HoleOf(4));
        // The busy signal: the number, then four dots half a second apart, then the message.
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "4354"; }, int(3.5 / FRAME), FRAME)) << attempt;
        ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return Display() == "."; }, int(4 / FRAME), FRAME)) << attempt;
        // At the first dot the message must still be held back; it may come only later in the
        // signal.
        EXPECT_TRUE(ShownConversation().empty());
        ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return !ShownConversation().empty(); }, int(3 / FRAME), FRAME));
        EXPECT_EQ(ShownConversation(), expected[attempt]) << attempt;
        EXPECT_EQ(phone->GetWrongAttemptsCount(), attempt + 1);
        // The digits are cleared after a wrong call, so the next attempt starts from an empty
        // number and not from 4354.
        EXPECT_EQ(phone->GetCollectedNumber(), "");
        if (attempt == 2) Screenshot("rotary_phone_hint");
        TapThroughConversation();
    }
    EXPECT_FALSE(phone->IsCompleted());
    // Four failures do not lock the phone: the right number still wins.
    DialNumber("435");
    TapWorld(HoleOf(5));
    FinishAfterTheCall();
}

TEST_F(RotaryPhonePlaythroughTest, SkippingMidTurnWithCoinsRingsThroughAsTheRightNumberDoes) {
    OpenThePhone();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    const int coins = wallet->GetCoinsCount();
    // The skip button is not there from the start; the test waits up to 22 seconds for it.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    // A digit on its way when the skip is paid.
    TapWorld(HoleOf(7));
    TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    // Guards the setup: the dial must still be turning after the 0.6 seconds given to the dialog,
    // or the skip would not fall in mid-turn.
    ASSERT_TRUE(phone->IsAnimationStarted());
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton");
    // A skip costs 500 coins, measured against the balance taken at the start.
    EXPECT_EQ(wallet->GetCoinsCount(), coins - 500);
    EXPECT_TRUE(phone->IsCompleted());
    // The skip replaces the lone 7 with the full right number, and the usual ending follows from
    // there.
    EXPECT_EQ(phone->GetCollectedNumber(), Phone::needToCallToNumber);
    FinishAfterTheCall();
}

TEST_F(RotaryPhonePlaythroughTest, TooFewCoinsKeepThePhoneAndAnAdvertisementWatchedToTheEndSkipsIt) {
    // The advertising layer answers through the runtime's main-thread queue, as in the program.
    struct RuntimeRun {
        // Tied to a local object so that the shutdown also happens when an ASSERT leaves the test
        // early. The ad service is reset after the runtime starts and again before it stops, so no
        // state passes between tests.
        explicit RuntimeRun(const std::string& folder) {
            stage::Runtime::Start({folder, true, false});
            stage::AdService::Reset();
        }
        ~RuntimeRun() {
            stage::AdService::Reset();
            stage::Runtime::Stop();
        }
    } runtime(_folder.Path());
    OpenThePhone();
    CurrenciesController* wallet = CurrenciesController::Instance.Get();
    ASSERT_TRUE(wallet);
    // Spends all but 499 coins, one short of the price of 500.
    ASSERT_TRUE(wallet->UseCoins(wallet->GetCoinsCount() - 499));
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton"); },
                                           int(22 / FRAME), FRAME));
    TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
    stage::FrameLoop::Advance(0.6, FRAME);
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithCoinsButton");
    // The refused purchase must take nothing, not even part of the price.
    EXPECT_EQ(wallet->GetCoinsCount(), 499);
    EXPECT_FALSE(phone->IsCompleted());
    EXPECT_TRUE(GameController::Instance->IsMinigameRunning());

    // The market opened instead; closed again, a rewarded advertisement watched to its end pays
    // for the skip.
    if (DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>()) dialogs->ShowMarketDialog(false, true);
    stage::FrameLoop::Advance(0.6, FRAME);
    // The skip dialog may or may not still be open behind the market, so it is opened again only
    // when its advertisement button is not showing.
    if (!Shown("DialogsCanvas/SkipMinigameDialog/Body/SkipWithAdButton")) {
        TapElement("DialogsCanvas/SkipMinigameDialog/ActiveSkipButton");
        stage::FrameLoop::Advance(0.6, FRAME);
    }
    AdsManager* ads = stage::World::FindObjectOfType<AdsManager>();
    ASSERT_TRUE(ads);
    // The advertisement loads over several frames, and the button is tapped only once it is ready.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return ads->IsRewardedLoaded(); }, int(5 / FRAME), FRAME));
    TapElement("DialogsCanvas/SkipMinigameDialog/Body/SkipWithAdButton");
    // The close button is awaited for the full rewarded length plus two seconds of margin.
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("AdScreen/Panel/Close"); },
                                           int((stage::AdService::REWARDED_SECONDS + 2) / FRAME), FRAME));
    EXPECT_FALSE(phone->IsCompleted()) << "nothing is granted before the advertisement closes";
    TapElement("AdScreen/Panel/Close");
    ASSERT_TRUE(stage::FrameLoop::RunUntil([&] { return phone->IsCompleted(); }, int(1 / FRAME), FRAME));
    // Still 499: the advertisement paid for the skip and no coins were taken.
    EXPECT_EQ(wallet->GetCoinsCount(), 499);
    FinishAfterTheCall();
    const std::string events = AnalyticsEvents();
    const size_t skipped = events.find("minigame_skipped_with_ads");
    ASSERT_NE(skipped, std::string::npos) << events;
    // The search starts at the skip event, so an earlier mention of the episode can't satisfy it.
    EXPECT_NE(events.find("ch_3_ep_4", skipped), std::string::npos);
}

}  // namespace
}  // namespace hog
