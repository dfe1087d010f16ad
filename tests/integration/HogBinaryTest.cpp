/*
 * Runs the built hog program as a separate process and judges it from outside, by its exit status,
 * its JSON answers, its log and the files it leaves in the test's folder. Where the whole input is
 * known beforehand, the tests hand options and a script to Run, then look at the results through
 * Answers and Read. The stop-signal and port tests start the process themselves, since they must
 * act on it while it is still running: one sends it a signal, the other reads the port and token
 * it prints and then talks to it over loopback with Exchange. Both must also reap their child,
 * whatever went wrong before.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/integration/HogRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using hog::testing::HogRun;

TEST_F(HogRun, AutomationFromStandardInputAnswersEveryLineAndQuits) {
    // Six lines go in and five answers come out: the malformed third line gets an error answer of
    // its own and does not stop the script, while the step after quit gets none. The malformed
    // line does not spoil the exit code either.
    const int code = Run("--automation - --seed 7 --window 320x180",
                         "{\"cmd\":\"scene\"}\n"
                         "{\"cmd\":\"step\",\"frames\":5}\n"
                         "this is not a command\n"
                         "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                         "{\"cmd\":\"quit\"}\n"
                         "{\"cmd\":\"step\",\"frames\":1}\n");
    EXPECT_EQ(code, 0) << Read("log.txt");
    const std::vector<json> answers = Answers();
    ASSERT_EQ(answers.size(), 5u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(answers[0].value("ok", false), true);
    EXPECT_TRUE(answers[0].at("scene").is_string());
    EXPECT_EQ(answers[1].at("frames"), 5);
    // Five frames at 60 a second make about 0.083333 s; the tolerance leaves room for rounding.
    EXPECT_NEAR(answers[1].at("time").get<double>(), 5.0 / 60, 1e-6);
    EXPECT_EQ(answers[2].at("ok"), false);
    EXPECT_EQ(answers[2].at("error"), "malformed JSON");
    EXPECT_EQ(answers[3].at("ok"), true) << answers[3].dump();
    EXPECT_TRUE(fs::is_regular_file(folder / "shot.png"));
    // The whole object is compared, so quit may answer with nothing beyond ok.
    EXPECT_EQ(answers[4], json({{"ok", true}}));
    // The line after quit is never run.
    EXPECT_TRUE(fs::is_directory(folder / "data"));
}

TEST_F(HogRun, EndOfTheScriptEndsAHeadlessRun) {
    // The script has neither a quit nor a newline after its only command: the unfinished last line
    // must still run, and the end of input must end the run with code 0.
    EXPECT_EQ(Run("--automation -", "{\"cmd\":\"step\",\"frames\":2}"), 0) << Read("log.txt");
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].at("frames"), 2);
}

TEST_F(HogRun, FramesWithAScreenshotSaveThePictureAndQuit) {
    EXPECT_EQ(Run("--frames 3 --screenshot frame.png --frame-time 0.02"), 0) << Read("log.txt");
    std::ifstream png(folder / "frame.png", std::ios::binary);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // skips the first byte. The zeroed buffer makes a missing or too short file fail the check
    // instead of comparing leftover memory.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HogRun, BadOptionsStopBeforeStartingWithAMessage) {
    struct Case {
        const char* options;
        // In these cases 2 means the option itself is unknown or its value unacceptable, and 1
        // means that the options were understood but the scene or script they name cannot be used.
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"--frames zero", 2, "--frames"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--scene NoSuchRoom --frames 1", 1, "no scene NoSuchRoom"},
        {"--automation missing.jsonl", 1, "cannot open the script"},
        {"--automation .", 1, "it is a folder"},
        {"--frame-time 0.00001 --frames 1", 2, "--frame-time"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.options), c.code) << c.options;
        EXPECT_NE(Read("log.txt").find(c.message), std::string::npos) << c.options << ": " << Read("log.txt");
    }
}

TEST_F(HogRun, AScreenshotReplacesOnlyAnEarlierPicture) {
    fs::create_directories(folder / "pictures");
    fs::create_directories(folder / "empty-folder");
    std::ofstream(folder / "notes.txt") << "not a picture";
    // The first two commands write the same path, to create the picture and then replace it. The
    // other three aim at an empty folder, a text file and a path ending in a slash, and each must
    // be refused without stopping the commands after it.
    const std::string script = "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"shot.png\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"empty-folder\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"notes.txt\"}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\"pictures/\"}\n";
    EXPECT_EQ(Run("--automation - --window 64x36", script), 0) << Read("log.txt");
    const std::vector<json> a = Answers();
    ASSERT_EQ(a.size(), 5u) << Read("answers.txt") << Read("log.txt");
    EXPECT_EQ(a[0].value("ok", false), true) << a[0].dump();
    EXPECT_EQ(a[1].value("ok", false), true) << a[1].dump();  // an earlier picture is replaced
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(a[i].value("ok", true), false) << a[i].dump();
        EXPECT_NE(a[i].value("error", "").find("refused"), std::string::npos) << a[i].dump();
    }
    // An empty folder is worth its own check because a plain filesystem remove deletes one as
    // readily as a file.
    EXPECT_TRUE(fs::is_directory(folder / "empty-folder"));
    EXPECT_EQ(Read("notes.txt"), "not a picture");
    EXPECT_TRUE(fs::is_empty(folder / "pictures"));
    // No temporary file is left beside the picture.
    int files = 0;
    // Counts each entry whose name begins with shot, so a leftover such as shot.png.tmp would make
    // the total 2.
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().filename().string().starts_with("shot");
    EXPECT_EQ(files, 1);

    // The launcher's own screenshot option is refused before the game starts.
    EXPECT_EQ(Run("--frames 1 --screenshot notes.txt"), 1);
    EXPECT_EQ(Read("notes.txt"), "not a picture");
}

// A run stopped by SIGTERM or SIGINT quits as on a normal quit, within moments, in every mode.
TEST_F(HogRun, AStopSignalQuitsCleanlyInEveryMode) {
    struct Case {
        int signal;
        std::vector<std::string> options;
        std::string input;  // standard input stays open after it
    };
    const Case cases[] = {
        // A wait of 96000 frames, far longer than the test waits.
        {SIGTERM, {"--automation", "-"}, "{\"cmd\":\"wait\",\"seconds\":1600}\n{\"cmd\":\"scene\"}\n"},
        {SIGINT, {"--automation", "-"}, "{\"cmd\":\"wait\",\"seconds\":1600}\n"},
        // Waiting for a command that never comes.
        {SIGTERM, {"--automation", "-"}, ""},
        {SIGTERM, {"--frames", "100000000"}, ""},
        {SIGINT, {"--frames", "100000000"}, ""},
        // A window (SDL's dummy video driver in tests), with and without automation.
        {SIGTERM, {"--window", "320x180"}, ""},
        {SIGINT, {"--window", "320x180", "--automation", "-"}, "{\"cmd\":\"wait\",\"seconds\":1600}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + " " + c.options[0]);
        int input[2];
        // The pipe becomes the game's standard input. The parent keeps the writing end open until
        // the game has been waited for, so the end of input cannot be what makes it quit.
        ASSERT_EQ(pipe(input), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(input[0], 0);
            close(input[0]);
            // Without this the child would hold a writing end of its own input pipe.
            close(input[1]);
            // The relative output files and data directory must land in the test's folder. The
            // codes 90 and 91 tell a failed chdir or exec from the game's own exit codes, and
            // _exit leaves without running the exit handlers copied from the test process.
            if (chdir(folder.c_str()) != 0) _exit(90);
            const int out = open("answers.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<std::string> args{HOG_BINARY_DIR "/hog", "--assets", HOG_SOURCE_DIR "/assets", "--data-dir", "data"};
            if (c.options[0] != "--window") args.push_back("--headless");
            args.insert(args.end(), c.options.begin(), c.options.end());
            std::vector<char*> argv;
            // The pointers refer into the strings of args, so args must not change from here until
            // execv. The list has to end with a null pointer.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(91);
        }
        close(input[0]);
        ASSERT_EQ(write(input[1], c.input.data(), c.input.size()), ssize_t(c.input.size()));
        // The game gets 1.5 s to start; a signal that came before it was ready to handle one would
        // simply kill it.
        usleep(1500 * 1000);
        kill(child, c.signal);
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, so this polls up to 200 times
        // at 50 ms, about 10 s. A game still running then is killed and reaped, so that it does
        // not outlive the test.
        for (int i = 0; i < 200 && (done = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(50 * 1000);
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the game went on for 10 s after the signal";
        }
        close(input[1]);
        // Death by the signal itself ends the process too, but then WIFEXITED is false: only a
        // real exit with code 0 passes.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << Read("log.txt");
        EXPECT_NE(Read("log.txt").find("received; quitting"), std::string::npos) << Read("log.txt");
    }
}

TEST_F(HogRun, ABrokenFirstSceneEndsAHeadlessRunWithAMessage) {
    struct Case {
        const char* name;
        const char* scene;  // nullptr: no first scene at all
    };
    const Case cases[] = {
        {"truncated", "{\"roots\": [{\"name\": \"Consent\""},
        {"unknown component", "{\"roots\": [{\"name\": \"A\", \"components\": [{\"type\": \"NoSuchThing\"}]}]}"},
        {"missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = folder / "assets";
        // The assets are rebuilt for each case; otherwise the missing case would find the scene
        // file written by the case before it.
        fs::remove_all(assets);
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "resources");
        fs::copy_file(fs::path(HOG_SOURCE_DIR) / "assets/settings.json", assets / "settings.json");
        if (c.scene) std::ofstream(assets / "scenes/Consent.scene.json") << c.scene;
        EXPECT_EQ(Run("--assets assets --frames 5"), 1) << Read("log.txt");
        EXPECT_NE(Read("log.txt").find("the game cannot start"), std::string::npos) << Read("log.txt");
        EXPECT_EQ(Run("--assets assets --automation -", "{\"cmd\":\"scene\"}\n"), 1) << Read("log.txt");
        // The scene command was waiting in the script, yet it must get no answer, as the start
        // fails first.
        EXPECT_TRUE(Answers().empty()) << Read("answers.txt");
    }
}

namespace {

// Sends the text on a fresh loopback connection and gives what comes back until the game closes
// it (every exchange here ends with a refusal or a quit).
std::string Exchange(int port, const std::string& text) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Failures return words rather than an empty string, because an empty answer is a result the
    // caller expects for the web request.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "no connection";
    }
    // MSG_NOSIGNAL turns a connection the game has already closed into an error here, instead of a
    // SIGPIPE that would end the test program.
    if (send(fd, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size())) {
        close(fd);
        return "not sent";
    }
    std::string answer;
    char buffer[4096];
    // Each wait for more data is limited to 20 s. The loop ends when recv gives 0 for a closed
    // connection or a negative value for an error.
    for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 20000) > 0;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, size_t(n));
    }
    close(fd);
    return answer;
}

}  // namespace

TEST_F(HogRun, ThePortRunsNothingOfAWebRequestAndServesWhoeverHasThePrintedToken) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], 1);
        close(output[0]);
        close(output[1]);
        if (chdir(folder.c_str()) != 0) _exit(90);
        const int err = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        // Port 0 lets the system pick a free port, so the real number is known only from the line
        // the game prints.
        execl(HOG_BINARY_DIR "/hog", "hog", "--headless", "--assets", HOG_SOURCE_DIR "/assets", "--data-dir", "data",
              "--automation-port", "0", static_cast<char*>(nullptr));
        _exit(91);
    }
    // With the parent's copy of the writing end closed, a game that dies before printing shows up
    // as end of file.
    close(output[1]);
    // "automation port N token T" on standard output.
    std::string printed;
    char buffer[256];
    // The line may arrive in pieces, so reading goes on until a newline is seen.
    for (pollfd p{output[0], POLLIN, 0}; printed.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0;) {
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;
        printed.append(buffer, size_t(n));
    }
    int port = 0;
    char token[128] = {};
    // The width 127 leaves room for the terminator in token. The result is only stored for now:
    // asserting here would leave the test with the child still running.
    const bool parsed = std::sscanf(printed.c_str(), "automation port %d token %127s", &port, token) == 2;
    if (parsed) {
        const std::string quit = "{\"cmd\":\"quit\"}\n";
        // The body is a valid quit command of 15 bytes, newline included. If body lines were run
        // as commands, the game would stop and the exchanges below would fail.
        EXPECT_EQ(Exchange(port, "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 15\r\n\r\n" + quit), "");
        EXPECT_TRUE(Exchange(port, quit).starts_with("{\"ok\":false,"));
        // One extra letter after the right token must be enough for a refusal, so a matching
        // beginning does not count.
        EXPECT_TRUE(Exchange(port, "{\"token\":\"" + std::string(token) + "x\"}\n" + quit).starts_with("{\"ok\":false,"));
        // The game is still there for the one who has the token.
        EXPECT_EQ(Exchange(port, "{\"token\":\"" + std::string(token) + "\"}\n{\"cmd\":\"step\"}\n" + quit),
                  "{\"ok\":true}\n{\"ok\":true,\"frames\":1,\"time\":0.01666666753590107}\n{\"ok\":true}\n");
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && (done = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(50 * 1000);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(output[0]);
    ASSERT_TRUE(parsed) << printed << Read("log.txt");
    // After a forced kill done is still 0, so the timeout is reported here.
    EXPECT_EQ(done, child) << "the game did not quit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The token never goes into the log.
    EXPECT_EQ(Read("log.txt").find(token), std::string::npos);
    EXPECT_NE(Read("log.txt").find("web request"), std::string::npos) << Read("log.txt");
}
