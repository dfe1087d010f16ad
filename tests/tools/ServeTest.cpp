/*
 * Starts the content server on a small temporary tree and checks what it hands out, what it
 * refuses and how its delay and failure settings look to a client. Ordinary downloads go through
 * the engine's WebClient, polled until done; requests that need exact bytes or a view of the
 * headers go through a plain socket. SetUp builds the served folder together with a file just
 * outside it and a link leading there, which the refusal cases aim at. The last test runs the
 * built program instead of the class.
 */
#include "tools/serve/ContentServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using hog::tools::ContentServer;
using Failure = stage::WebRequest::Failure;

namespace {

// Position i gives the letter (i * 7 + i / 251) % 26, so the text starts "aho". The slow i / 251
// term stretches the repeat from 26 bytes to 13 * 251 = 3263, so a lost or swapped block is likely
// to show in a comparison.
std::string PatternBody(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = char('a' + (i * 7 + i / 251) % 26);
    return body;
}

// An empty text still creates the file, which gives the tests a download of zero bytes.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Polls as the frame loop does until the request ends (or a generous bound passes).
std::shared_ptr<stage::WebRequest> Fetch(stage::WebClient& client, const std::string& address, double timeout = 10) {
    stage::WebRequest::Options options;
    options.timeoutSeconds = timeout;
    auto request = client.Get(address, options);
    // The bound is at least 30 seconds of sleep, above the longest time-out used here (20), so a
    // request should end by itself first.
    for (int polls = 0; !request->IsDone() && polls < 30000; ++polls) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request;
}

// The status line's code for a request sent byte for byte as given, past any client-side
// clean-up of the path (curl would resolve "../" before sending).
int RawStatus(int port, const std::string& requestLine) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Connection: close makes the server end the connection after its answer, and that is what
    // ends the recv loop below.
    const std::string request = requestLine + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(fd, request.data(), request.size(), 0) != ssize_t(request.size())) {
        close(fd);
        return -1;
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(got));
    close(fd);
    // Stays -1 when the answer has no status line. From "HTTP/1.1 404 Not Found" the scan skips
    // the minor version and reads 404.
    int status = -1;
    std::sscanf(answer.c_str(), "HTTP/1.%*d %d", &status);
    return status;
}

class ServeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(_temp.Path()) / "server";
        WriteText(_root / "downloadable_files_v1/part_1_chapter_4", PatternBody(LARGE));
        WriteText(_root / "downloadable_files_v1/meta_game_2", "location");
        WriteText(_root / "downloadable_files_v1/empty", "");
        // The file lies one level above the served root, exactly where "/../secret.txt" would lead
        // if it were followed.
        WriteText(fs::path(_temp.Path()) / "secret.txt", "outside the served folder");
        fs::create_symlink(fs::path(_temp.Path()) / "secret.txt", _root / "downloadable_files_v1/escape");
    }

    ContentServer::Options Options() const {
        ContentServer::Options options;
        options.root = _root;
        return options;
    }

    // Far more than one packet or one read buffer can hold, so the body has to be put together
    // from many pieces.
    static constexpr size_t LARGE = 1'500'000;
    TemporaryFolder _temp;
    fs::path _root;
};

TEST_F(ServeTest, FilesComeWhole) {
    ContentServer server(Options());
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    ASSERT_GT(server.Port(), 0);
    stage::WebClient client;
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"downloadable_files_v1/part_1_chapter_4", PatternBody(LARGE)},
        {"downloadable_files_v1/meta_game_2", "location"},
        {"downloadable_files_v1/empty", ""},
    };
    for (const Case& c : cases) {
        // The paths have no leading slash because BaseAddress already ends in one.
        const auto request = Fetch(client, server.BaseAddress() + c.path);
        ASSERT_TRUE(request->Succeeded()) << c.path << ": " << request->Error();
        EXPECT_EQ(request->Status(), 200);
        EXPECT_EQ(request->BodyText().size(), c.body.size()) << c.path;
        // Comparing inside EXPECT_TRUE keeps a failure from printing 1.5 million characters; the
        // size check above gives the readable hint.
        EXPECT_TRUE(request->BodyText() == c.body) << c.path;
    }
}

TEST_F(ServeTest, OnlyFilesInsideTheFolderAreServed) {
    ContentServer server(Options());
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* requestLine;
        int status;
    };
    // Paths that are malformed or try to climb out get 400, and well-formed ones with nothing to
    // serve get 404. The "%2e%2e" case is ".." once decoded, so checking the raw text alone would
    // miss it. "//etc/hostname" would turn into an absolute path if just its first slash were
    // removed. The link has a harmless name, so it can be refused only by looking at where it
    // leads.
    const Case cases[] = {
        {"GET /downloadable_files_v1/meta_game_2 HTTP/1.1", 200},
        {"HEAD /downloadable_files_v1/meta_game_2 HTTP/1.1", 200},
        {"GET / HTTP/1.1", 404},                                   // no listing
        {"GET /downloadable_files_v1/ HTTP/1.1", 400},             // a folder is no file
        {"GET /downloadable_files_v1 HTTP/1.1", 404},
        {"GET /downloadable_files_v1/nothing HTTP/1.1", 404},
        {"GET /../secret.txt HTTP/1.1", 400},
        {"GET /downloadable_files_v1/../../secret.txt HTTP/1.1", 400},
        {"GET /%2e%2e/secret.txt HTTP/1.1", 400},
        {"GET //etc/hostname HTTP/1.1", 400},
        {"GET /downloadable_files_v1\\meta_game_2 HTTP/1.1", 400},
        {"GET /downloadable_files_v1/escape HTTP/1.1", 404},       // a link leading out
        {"POST /downloadable_files_v1/meta_game_2 HTTP/1.1", 405},
        {"DELETE /downloadable_files_v1/meta_game_2 HTTP/1.1", 405},
    };
    for (const Case& c : cases) EXPECT_EQ(RawStatus(server.Port(), c.requestLine), c.status) << c.requestLine;
}

TEST_F(ServeTest, ContentLengthMatchesTheFile) {
    ContentServer server(Options());
    ASSERT_TRUE(server.Start());
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // HEAD asks for the headers of the large file, so the length must come from the file and not
    // from a body that was sent.
    const std::string request = "HEAD /downloadable_files_v1/part_1_chapter_4 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), 0), ssize_t(request.size()));
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(got));
    close(fd);
    // The closing line break is part of the search, so a longer number that merely begins with
    // 1500000 does not match.
    EXPECT_NE(answer.find("Content-Length: " + std::to_string(LARGE) + "\r\n"), std::string::npos) << answer;
    // The headers end at the first blank line; adding 4 steps over its "\r\n\r\n".
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "") << "HEAD sends no body";
}

TEST_F(ServeTest, EveryNthRequestFailsWhenAsked) {
    ContentServer::Options options = Options();
    // Requests 3 and 6 of the six below fail and the others get the file.
    options.failEvery = 3;
    ContentServer server(options);
    ASSERT_TRUE(server.Start());
    stage::WebClient client;
    const std::string address = server.BaseAddress() + "downloadable_files_v1/meta_game_2";
    for (int i = 1; i <= 6; ++i) {
        const auto request = Fetch(client, address);
        if (i % 3 == 0) {
            EXPECT_FALSE(request->Succeeded()) << i;
            EXPECT_EQ(request->GetFailure(), Failure::HTTP_STATUS) << i;
            EXPECT_EQ(request->Status(), 500) << i;
        } else {
            EXPECT_TRUE(request->Succeeded()) << i << ": " << request->Error();
            EXPECT_EQ(request->BodyText(), "location");
        }
    }
    // Failed requests are counted too, otherwise this would be 4.
    EXPECT_EQ(server.RequestCount(), 6u);
}

TEST_F(ServeTest, AHeldBackAnswerOutlastsAShortTimeOut) {
    ContentServer::Options options = Options();
    // The delay of 1.5 seconds lies between the two time-outs used below, 0.2 and 20 seconds, so
    // the time-out alone decides the outcome.
    options.delayMs = 1500;
    ContentServer server(options);
    ASSERT_TRUE(server.Start());
    stage::WebClient client;
    const auto request = Fetch(client, server.BaseAddress() + "downloadable_files_v1/meta_game_2", 0.2);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->GetFailure(), Failure::TIMED_OUT) << request->Error();
    // The same delay within a patient time-out still delivers.
    const auto patient = Fetch(client, server.BaseAddress() + "downloadable_files_v1/meta_game_2", 20);
    EXPECT_TRUE(patient->Succeeded()) << patient->Error();
}

TEST_F(ServeTest, AMissingFolderIsAClearError) {
    ContentServer::Options missing = Options();
    // Nothing creates this folder, so Start must fail with a reason and leave the port at 0.
    missing.root = fs::path(_temp.Path()) / "nowhere";
    ContentServer server(missing);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
    EXPECT_EQ(server.Port(), 0);
}

TEST_F(ServeTest, TheProgramPrintsItsFreePortAndStopsOnTerminate) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string root = _root.string();
        // Port 0 lets the system choose a free port, so the test has to learn the number from the
        // printed line.
        execl(HOG_SERVE_PROGRAM, HOG_SERVE_PROGRAM, "--root", root.c_str(), "--port", "0", "--quiet",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy of the write end left open, the read loop would never see end of file if the
    // program died before printing a line.
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto at = line.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    // The rest of the line is taken as the address, so it must come last; the slash at its end
    // lets a path be appended directly.
    const std::string base = line.substr(at);
    EXPECT_EQ(base.back(), '/');

    stage::WebClient client;
    const auto request = Fetch(client, base + "downloadable_files_v1/meta_game_2");
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->BodyText(), "location");

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by the signal itself would make WIFEXITED false, so the program has to handle SIGTERM
    // and return 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
