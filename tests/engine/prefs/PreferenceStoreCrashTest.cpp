#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using stage::PreferenceStore;

// What a writer in round r puts under its i-th key: the value follows from the key, so any key
// found in the database can be checked, whether or not its set was reported before the kill.
std::string KeyOf(int round, int i) { return "r" + std::to_string(round) + ".k" + std::to_string(i); }
int32_t IntOf(int round, int i) { return round * 100000 + i; }
float FloatOf(int round, int i) { return float(round) + float(i) / 1024.0f; }
std::string StringOf(int round, int i) { return "chapter " + std::to_string(round) + " word " + std::to_string(i); }

// The child: sets keys as fast as it can and reports each one on the pipe once its set returned.
void WriteUntilKilled(const std::string& path, int round, int reportFd) {
    stage::LogCapture quiet;
    PreferenceStore store(path);
    for (int i = 0;; ++i) {
        bool ok = false;
        switch (i % 3) {
            case 0: ok = store.SetInt(KeyOf(round, i), IntOf(round, i)); break;
            case 1: ok = store.SetFloat(KeyOf(round, i), FloatOf(round, i)); break;
            default: ok = store.SetString(KeyOf(round, i), StringOf(round, i)); break;
        }
        // The one key overwritten again and again: its last reported value, or the one after.
        ok = ok && store.SetInt("counter", i);
        if (!ok) _exit(3);
        const std::string line = std::to_string(i) + "\n";
        // Lines this short are written to a pipe in one piece.
        if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
    }
}

struct Round {
    int reported = -1;  // highest i the child reported before it died
};

using Writer = void (*)(const std::string& path, int round, int reportFd);

Round RunAndKill(const std::string& path, int round, std::mt19937& random, Writer writer = WriteUntilKilled) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        writer(path, round, fds[1]);
        _exit(5);
    }
    close(fds[1]);
    Round result;
    std::string pending;
    char buffer[4096];
    // Wait for the first report so the kill lands among the writes, then let a random share of
    // further writes happen. Only the moment of the kill depends on this; what is checked after
    // does not.
    const auto readSome = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, size_t(n));
        return true;
    };
    while (pending.find('\n') == std::string::npos && readSome(10000)) {
    }
    const long delayUs = std::uniform_int_distribution<long>(0, 30000)(random);
    timespec delay{0, delayUs * 1000};
    nanosleep(&delay, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readSome(0)) {
    }
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;

    // A line cut short by the kill never counts.
    std::istringstream lines(pending.substr(0, pending.rfind('\n') + 1));
    for (std::string line; std::getline(lines, line);) result.reported = std::stoi(line);
    return result;
}

TEST(PreferenceStoreCrash, KilledWriterLosesNothingItReported) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    std::mt19937 random(20240611);
    constexpr int ROUNDS = 24;
    std::map<int, Round> rounds;
    for (int round = 0; round < ROUNDS; ++round) {
        rounds[round] = RunAndKill(path, round, random);
        ASSERT_GE(rounds[round].reported, 0) << "writer never reported in round " << round;

        stage::LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        ASSERT_TRUE(store.IsPersistent());
        // Every round so far, not only this one: a later crash must not undo an earlier commit.
        for (const auto& [r, done] : rounds) {
            for (int i = 0; i <= done.reported + 1; ++i) {
                const std::string key = KeyOf(r, i);
                if (i > done.reported) {
                    // The set the kill may have caught after it returned but before it was reported:
                    // absent or complete, never anything else.
                    if (!store.HasKey(key)) continue;
                }
                ASSERT_TRUE(store.HasKey(key)) << key;
                switch (i % 3) {
                    case 0: ASSERT_EQ(store.GetInt(key, -1), IntOf(r, i)) << key; break;
                    case 1: ASSERT_EQ(store.GetFloat(key, -1), FloatOf(r, i)) << key; break;
                    default: ASSERT_EQ(store.GetString(key, ""), StringOf(r, i)) << key; break;
                }
            }
            EXPECT_FALSE(store.HasKey(KeyOf(r, done.reported + 2))) << "a key the writer never reached";
        }
        const int32_t counter = store.GetInt("counter", -1);
        EXPECT_GE(counter, rounds[round].reported);
        EXPECT_LE(counter, rounds[round].reported + 1);
    }
}

// The child: one batch per step, three keys that only make sense together (as a payout's
// coins, stars and progress), reported once the batch committed.
void WriteBatchesUntilKilled(const std::string& path, int round, int reportFd) {
    stage::LogCapture quiet;
    PreferenceStore store(path);
    for (int i = 0;; ++i) {
        PreferenceStore::Batch batch(store);
        const int32_t coins = store.GetInt("coins", 0) + 10;
        const int32_t stars = store.GetInt("stars", 0) + 1;
        bool ok = store.SetInt("coins", coins);
        ok = store.SetInt("stars", stars) && ok;
        ok = store.SetString(KeyOf(round, i), StringOf(round, i)) && ok;
        if (!batch.Commit() || !ok) _exit(3);
        const std::string line = std::to_string(i) + "\n";
        if (write(reportFd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
    }
}

TEST(PreferenceStoreCrash, AKilledBatchLeavesAllItsWritesOrNone) {
    ScratchFolder folder;
    const std::string path = folder.File("prefs.db");
    std::mt19937 random(20261225);
    int committed = 0;  // batches on disk over all rounds, counted from the keys they wrote
    for (int round = 0; round < 24; ++round) {
        const Round done = RunAndKill(path, round, random, WriteBatchesUntilKilled);
        ASSERT_GE(done.reported, 0) << "writer never reported in round " << round;
        stage::LogCapture log;
        PreferenceStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        int batches = 0;
        while (store.HasKey(KeyOf(round, batches))) ++batches;
        // Every reported batch is there; the one the kill caught may be there too.
        EXPECT_GE(batches, done.reported + 1);
        EXPECT_LE(batches, done.reported + 2);
        committed += batches;
        // The counters moved with exactly the batches whose third key is there.
        ASSERT_EQ(store.GetInt("coins", 0), committed * 10) << "round " << round;
        ASSERT_EQ(store.GetInt("stars", 0), committed) << "round " << round;
    }
}

}  // namespace
