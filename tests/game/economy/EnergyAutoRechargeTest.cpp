#include <gtest/gtest.h>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "WalletFixture.h"

namespace hog {
namespace {

class EnergyAutoRechargeTest : public testing::WalletFixture {
protected:
    // The state a quit leaves behind: energy, the countdown and the moment of leaving.
    void LeaveGame(int energy, float remaining, std::optional<std::string> leftAt) {
        StoreEnergy(energy);
        GamePreferences::Set(PrefKeys::REMAINING_TIME, remaining);
        if (leftAt) GamePreferences::Set(PrefKeys::LOCAL_TIME, *leftAt);
    }
    // Starts the wallet with frames too short to move the countdown noticeably.
    void StartStill() {
        wallet = WalletBootstrap::CreateWallet();
        countdown = stage::Object::Create("Countdown")->AddComponent<stage::Text>();
        wallet.recharge->SetTimeText(countdown);
        StepFrames(1, 1e-6f);
    }
    // Game time in quarter-second frames (a frame longer than a third of a second is cut).
    static void Run(double seconds) { StepFrames(static_cast<int>(seconds * 4), 0.25f); }
    // Game time and the clock moving together, as while the player plays.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
            MoveClock(0.25);
            stage::FrameLoop::Step(0.25f);
        }
    }

    // Plays in a child process from the state LeaveGame left, until it is killed once it has
    // played at least `seconds`; gives the seconds it reported played.
    double PlayUntilKilledAfter(double seconds, int spend) {
        const std::string path = _folder / GamePreferences::FILE_NAME;
        GamePreferences::Close();
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            stage::LogCapture quiet;
            GamePreferences::Open(path);
            StartStill();
            if (spend > 0 && !Currencies().UseEnergy(spend)) _exit(5);
            for (int frame = 1;; ++frame) {
                Play(0.25);
                const std::string line = std::to_string(frame) + "\n";
                if (write(fds[1], line.data(), line.size()) != ssize_t(line.size())) _exit(4);
            }
        }
        close(fds[1]);
        std::string reports;
        char buffer[4096];
        const auto frames = [&] {
            const size_t end = reports.rfind('\n');
            if (end == std::string::npos) return 0;
            const size_t start = reports.rfind('\n', end - 1);
            return std::stoi(reports.substr(start == std::string::npos ? 0 : start + 1, end));
        };
        while (frames() < seconds * 4) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            reports.append(buffer, size_t(n));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (ssize_t n = 0; (n = read(fds[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, size_t(n));
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        GamePreferences::Open(path);
        return frames() / 4.0;
    }
};

TEST_F(EnergyAutoRechargeTest, TimeAwayEarnsOnePointPerTwoMinutesAndMovesTheCountdownOn) {
    struct Case {
        const char* what;
        int energy;
        float remaining;
        double away;
        int expectedEnergy;
        float expectedRemaining;
    };
    const Case cases[] = {
        {"250 s away with 30 s left", 40, 30, 250, 42, 20},
        {"250 s away with 5 s left", 40, 5, 250, 43, 115},
        {"less than the time left", 40, 90, 60, 40, 30},
        {"exactly the time left pays on the next frame", 40, 60, 60, 41, 120},
        {"a long absence fills only to the maximum", 10, 50, 3 * 24 * 3600.0, 60, 120},
        {"energy already full still moves the countdown", 60, 120, 30, 60, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaveGame(c.energy, c.remaining, NowStored());
        MoveClock(c.away);
        StartStill();
        EXPECT_EQ(Currencies().GetEnergyCount(), c.expectedEnergy);
        EXPECT_NEAR(Recharge().GetRemainingTime(), c.expectedRemaining, 1e-3);
        stage::World::Clear();
        Store().DeleteAll();
    }
}

TEST_F(EnergyAutoRechargeTest, WithoutAReadableLeaveTimeNothingIsEarned) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"never stored", std::nullopt},
        {"not a number", std::string("yesterday")},
        {"empty", std::string("")},
        {"out of range", std::string("9223372036854775807")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaveGame(40, 30, c.stored);
        MoveClock(1000);
        stage::LogCapture log;
        StartStill();
        EXPECT_EQ(Currencies().GetEnergyCount(), 40);
        EXPECT_NEAR(Recharge().GetRemainingTime(), 30, 1e-3);
        EXPECT_TRUE(Recharge().IsTimerRunning());
        if (c.stored) {
            EXPECT_TRUE(log.Contains("ENERGY", "unreadable"));
        }
        stage::World::Clear();
        Store().DeleteAll();
    }
}

TEST_F(EnergyAutoRechargeTest, AClockSetBackLosesNothing) {
    LeaveGame(40, 30, NowStored());
    MoveClock(-3 * 3600);
    StartStill();
    EXPECT_EQ(Currencies().GetEnergyCount(), 40);
    EXPECT_NEAR(Recharge().GetRemainingTime(), 30, 1e-3);

    // Going into the background and coming back with the clock set back again.
    stage::World::BroadcastApplicationPause(true);
    MoveClock(-600);
    stage::World::BroadcastApplicationPause(false);
    EXPECT_EQ(Currencies().GetEnergyCount(), 40);
    EXPECT_NEAR(Recharge().GetRemainingTime(), 30, 1e-3);

    // Time running forward from the new reading counts again.
    stage::World::BroadcastApplicationPause(true);
    MoveClock(250);
    stage::World::BroadcastApplicationPause(false);
    EXPECT_EQ(Currencies().GetEnergyCount(), 42);
    EXPECT_NEAR(Recharge().GetRemainingTime(), 20, 1e-3);
}

TEST_F(EnergyAutoRechargeTest, TheBackgroundStoresTheMomentAndTheReturnCatchesUp) {
    LeaveGame(40, 120, std::nullopt);
    StartStill();
    Run(90);  // 30 s left
    ASSERT_NEAR(Recharge().GetRemainingTime(), 30, 1e-3);

    stage::World::BroadcastApplicationPause(true);
    EXPECT_TRUE(Currencies().IsPaused());
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LOCAL_TIME), NowStored());
    EXPECT_NEAR(GamePreferences::Get(PrefKeys::REMAINING_TIME), 30, 1e-3);

    MoveClock(250);
    stage::World::BroadcastApplicationPause(false);
    EXPECT_FALSE(Currencies().IsPaused());
    EXPECT_EQ(Currencies().GetEnergyCount(), 42);
    EXPECT_NEAR(Recharge().GetRemainingTime(), 20, 1e-3);

    // A return without a pause before it changes nothing.
    MoveClock(250);
    stage::World::BroadcastApplicationPause(false);
    EXPECT_EQ(Currencies().GetEnergyCount(), 42);
}

TEST_F(EnergyAutoRechargeTest, QuittingAndDisablingStoreTheMomentOfLeaving) {
    LeaveGame(40, 120, std::nullopt);
    StartStill();
    Run(10);
    stage::World::BroadcastApplicationQuit();
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LOCAL_TIME), NowStored());
    EXPECT_NEAR(GamePreferences::Get(PrefKeys::REMAINING_TIME), 110, 1e-3);

    // Disabling the recharge stores only the moment.
    MoveClock(42);
    Run(10);
    Recharge().GetObject()->SetActive(false);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LOCAL_TIME), NowStored());
    EXPECT_NEAR(GamePreferences::Get(PrefKeys::REMAINING_TIME), 110, 1e-3);
}

TEST_F(EnergyAutoRechargeTest, TheCountdownAddsAPointEveryTwoMinutesUntilTheBarIsFull) {
    LeaveGame(58, 120, std::nullopt);
    StartStill();
    ASSERT_TRUE(Recharge().IsTimerRunning());
    Run(5);
    EXPECT_EQ(countdown->GetText(), "01:55");

    Run(115);
    EXPECT_EQ(countdown->GetText(), "00:00");
    EXPECT_EQ(Currencies().GetEnergyCount(), 58);
    Run(0.25);  // the frame after zero pays out
    EXPECT_EQ(Currencies().GetEnergyCount(), 59);
    EXPECT_EQ(countdown->GetText(), "02:00");
    EXPECT_TRUE(Recharge().IsTimerRunning());

    Run(120.25);
    EXPECT_EQ(Currencies().GetEnergyCount(), 60);
    EXPECT_EQ(countdown->GetText(), "Full");
    EXPECT_FALSE(Recharge().IsTimerRunning());
    Run(300);
    EXPECT_EQ(Currencies().GetEnergyCount(), 60);

    // Spending from a full bar starts from a fresh two minutes.
    ASSERT_TRUE(Currencies().UseEnergy(10));
    Run(1);
    EXPECT_EQ(countdown->GetText(), "01:59");
}

TEST_F(EnergyAutoRechargeTest, TheCountdownTextShowsMinutesAndSecondsWithTwoDigits) {
    StartStill();
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{125.3f, "02:05"}, {120, "02:00"}, {59.99f, "00:59"}, {9.5f, "00:09"},
                          {0, "00:00"},      {-0.4f, "00:00"}};
    for (const Case& c : cases) {
        Recharge().DisplayTime(c.seconds);
        EXPECT_EQ(countdown->GetText(), c.text) << c.seconds;
    }

    // Without a text to write to nothing happens, and the countdown runs on all the same.
    Recharge().SetTimeText(nullptr);
    Recharge().DisplayTime(30);
    EXPECT_EQ(countdown->GetText(), "00:00");
    ASSERT_TRUE(Currencies().UseEnergy(1));
    Run(120.25);
    EXPECT_EQ(Currencies().GetEnergyCount(), 60);
}

TEST_F(EnergyAutoRechargeTest, ADamagedStoredCountdownIsBroughtIntoOneRefill) {
    struct Case {
        float stored;
        float expected;
        int energy;  // a countdown at zero pays out on the first frame
    };
    const Case cases[] = {
        {-0.01f, 120, 41}, {-500, 120, 41}, {9000, 120, 40}, {std::numeric_limits<float>::quiet_NaN(), 120, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LeaveGame(40, c.stored, std::nullopt);
        StartStill();
        EXPECT_NEAR(Recharge().GetRemainingTime(), c.expected, 1e-3);
        EXPECT_EQ(Currencies().GetEnergyCount(), c.energy);
        stage::World::Clear();
        Store().DeleteAll();
    }
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(EnergyAutoRechargeTest, AKilledGameCountsTheTimeAwayAsAQuitOneDoes) {
    constexpr double AWAY = 1000;
    const std::int64_t startTicks = _nowTicks;
    struct Case {
        int energy;
        int spend;  // at the start of play
        double played;
    };
    // Ten minutes of play from a bar far from full; a bar that fills while playing; and a full
    // bar spent from, so the countdown starts during the run.
    const Case cases[] = {{20, 0, 600}, {58, 0, 400}, {60, 10, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE("energy " + std::to_string(c.energy) + ", " + std::to_string(c.played) + " s");
        Store().DeleteAll();
        _nowTicks = startTicks;
        LeaveGame(c.energy, 120, NowStored());
        const double played = PlayUntilKilledAfter(c.played, c.spend);
        ASSERT_GE(played, c.played);
        _nowTicks = startTicks + stage::TimeSpan::FromSeconds(played + AWAY).Ticks();
        StartStill();
        const int afterKill = Currencies().GetEnergyCount();
        stage::World::Clear();

        // The same play and the same time away, ended by a quit.
        Store().DeleteAll();
        _nowTicks = startTicks;
        LeaveGame(c.energy, 120, NowStored());
        StartStill();
        if (c.spend > 0) {
            ASSERT_TRUE(Currencies().UseEnergy(c.spend));
        }
        Play(played);
        stage::World::BroadcastApplicationQuit();
        stage::World::Clear();
        MoveClock(AWAY);
        StartStill();
        const int afterQuit = Currencies().GetEnergyCount();
        stage::World::Clear();

        EXPECT_LE(std::abs(afterKill - afterQuit), 1) << "killed: " << afterKill << ", quit: " << afterQuit;
    }
}

}  // namespace
}  // namespace hog
