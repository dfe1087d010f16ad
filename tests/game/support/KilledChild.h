#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace hog::testing {

// A child process that reports lines through a pipe and is killed a random moment after it has
// reported a marker line a random number of times (both drawn from the caller's generator, so a
// seed replays the same kills). The child's body gets a function that reports a line.
struct KilledChild {
    using Report = std::function<void(const std::string& line)>;

    // Runs `body` in a child and kills it; the text the child reported. `body` must not return.
    static std::string RunAndKill(std::mt19937& random, const std::string& marker, int mostMarkers, long mostDelayUs,
                                  const std::function<void(const Report&)>& body) {
        const int target = std::uniform_int_distribution<int>(1, mostMarkers)(random);
        return RunAndKillAfter(random, marker, target, mostDelayUs, body);
    }

    // The same, killed after exactly `target` markers: for a child that must know beforehand how
    // far it is to go.
    static std::string RunAndKillAfter(std::mt19937& random, const std::string& marker, int target, long mostDelayUs,
                                       const std::function<void(const Report&)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return "";
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const int fd = fds[1];
            body([fd](const std::string& line) {
                if (write(fd, line.data(), line.size()) != ssize_t(line.size())) _exit(4);
            });
            _exit(3);
        }
        close(fds[1]);
        std::string reported;
        while (Count(reported, marker) < target && ReadSome(fds[0], reported, 10000)) {
        }
        const long delayUs = std::uniform_int_distribution<long>(0, mostDelayUs)(random);
        timespec delay{0, delayUs * 1000};
        nanosleep(&delay, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (ReadSome(fds[0], reported, 0)) {
        }
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        return reported;
    }

    // Runs `body` in a child to its end; true when it exited with 0.
    static bool RunToTheEnd(const std::function<void()>& body) {
        const pid_t child = fork();
        if (child == 0) {
            body();
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static int Count(const std::string& text, const std::string& line) {
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

private:
    static bool ReadSome(int fd, std::string& into, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, size_t(n));
        return true;
    }
};

}  // namespace hog::testing
