#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

// The local content server (build/tools/serve) in a process of its own, on a free loopback
// port, so its threads and its disk reads are not the measured process's.
class ServeProcess {
public:
    explicit ServeProcess(const std::string& root) {
        const std::string program = std::string(HOG_BINARY_DIR) + "/tools/serve";
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {program, "--root", root, "--port", "0", "--quiet"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // "serving <root> at http://127.0.0.1:<port>/"
        std::string line;
        char c = 0;
        while (_pid > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const size_t at = line.find(" at ");
        if (at != std::string::npos) _base = line.substr(at + 4);
    }
    ~ServeProcess() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    // "http://127.0.0.1:<port>/", or empty when the server did not start.
    const std::string& BaseAddress() const { return _base; }

private:
    pid_t _pid = 0;
    std::string _base;
};
