// A game killed while it pays out an episode's end must keep the whole payout or none of it:
// coins kept without the progress would let the replayed episode pay again.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/economy/WalletBootstrap.h"
#include "game/episode/GameController.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/support/GameFixture.h"

namespace hog::testing {
namespace {

constexpr int FIRST_CHAPTER = 2;  // chapters from here pay coins and, for episodes 0 to 4, a star
constexpr int CHAPTERS = 40;
constexpr int EPISODES = 8;        // a chapter's last episode number
constexpr int COINS_AT_START = 2000;
constexpr int COINS_PER_EPISODE = 25;  // the base payout, with no timer running
constexpr int STARRED_EPISODES = 5;

class EpisodePayoutCrash : public GameFixture {
protected:
    std::string PrefsPath() const { return _folder / GamePreferences::FILE_NAME; }
    static std::string ProgressKey(int chapter) { return PrefKeys::ChapterProgress("p1_", chapter); }

    // The child: starts the game's flow and wallet over the store as a fresh start does, plays
    // the next unfinished episode to its end, and does it again, until it is killed. "pay" goes
    // out just before a payout, "paid" once it returned.
    [[noreturn]] void PayUntilKilled(int reportFd) {
        stage::LogCapture quiet;
        GamePreferences::Open(PrefsPath());
        const auto report = [reportFd](const std::string& line) {
            if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
        };
        for (int i = 0;; ++i) {
            stage::World::Clear();
            int chapter = FIRST_CHAPTER;
            while (Store().GetInt(ProgressKey(chapter), 0) >= EPISODES) ++chapter;
            if (chapter >= FIRST_CHAPTER + CHAPTERS) _exit(6);
            MakePackagesController();
            ProgressManager::SetLastPlayedChapterNumber(chapter);
            stage::Object::Create("Progress")->AddComponent<ProgressManager>();
            stage::Object::Create("Flow")->AddComponent<LevelLoaderManager>();
            WalletBootstrap::CreateWallet();
            GameController* game = stage::Object::Create("GameController")->AddComponent<GameController>();
            StepFrames(2, 0.02f);
            report("pay\n");
            game->OnGameCompletedLogicalPart();
            report("paid\n");
        }
    }

    // Runs a child, kills it a short random moment after the payout it announced as the
    // `target`-th, and gives the number of payouts it reported done.
    int RunAndKill(std::mt19937& random) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        GamePreferences::Close();
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            PayUntilKilled(fds[1]);
        }
        close(fds[1]);
        const int target = std::uniform_int_distribution<int>(1, 4)(random);
        std::string pending;
        char buffer[512];
        const auto readSome = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) return false;
            pending.append(buffer, size_t(n));
            return true;
        };
        const auto announced = [&] {
            int count = 0;
            for (size_t at = pending.find("pay\n"); at != std::string::npos; at = pending.find("pay\n", at + 1)) ++count;
            return count;
        };
        while (announced() < target && readSome(10000)) {
        }
        // A payout is a few store commits of a millisecond or two each: the kill lands inside it
        // or just after.
        const long delayUs = std::uniform_int_distribution<long>(0, 4000)(random);
        timespec delay{0, delayUs * 1000};
        nanosleep(&delay, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (readSome(0)) {
        }
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own: " << status;
        int paid = 0;
        for (size_t at = pending.find("paid\n"); at != std::string::npos; at = pending.find("paid\n", at + 1)) ++paid;
        GamePreferences::Open(PrefsPath());
        return paid;
    }
};

TEST_F(EpisodePayoutCrash, AKillDuringThePayoutNeverPaysTwiceNorLosesIt) {
    std::mt19937 random(20261225);
    int reported = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int paid = RunAndKill(random);
        ASSERT_GE(paid, 0);
        reported += paid;
        int episodes = 0;
        int starred = 0;
        for (int chapter = FIRST_CHAPTER; chapter < FIRST_CHAPTER + CHAPTERS; ++chapter) {
            const int reached = Store().GetInt(ProgressKey(chapter), 0);
            episodes += reached;
            starred += std::min(reached, STARRED_EPISODES);
        }
        // Every payout reported done is kept; the one the kill caught may be kept too.
        EXPECT_GE(episodes, reported);
        EXPECT_LE(episodes, reported + 1);
        reported = episodes;
        // Coins and stars were paid for exactly the episodes recorded as done.
        ASSERT_EQ(Store().GetInt(Global("coins_pref"), -1), COINS_AT_START + COINS_PER_EPISODE * episodes);
        ASSERT_EQ(Store().GetInt(Global("stars_pref"), -1), starred);
    }
}

}  // namespace
}  // namespace hog::testing
