#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include <string>
#include <vector>

#include "engine/automation/AutomationDriver.h"
#include "engine/automation/AutomationServer.h"
#include "engine/automation/AutomationStream.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/TemporaryFolder.h"

using namespace stage;
using stage::testing::EngineFixture;

namespace {

void WriteAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
}

std::string ReadAvailable(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) out.append(buffer, size_t(n));
    return out;
}

// A pipe the test writes commands into and one it reads answers from.
struct Pipes {
    int commands[2] = {-1, -1};
    int answers[2] = {-1, -1};
    Pipes() {
        EXPECT_EQ(::pipe(commands), 0);
        EXPECT_EQ(::pipe(answers), 0);
    }
    ~Pipes() {
        for (int fd : {commands[0], commands[1], answers[0], answers[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    void CloseCommands() {
        ::close(commands[1]);
        commands[1] = -1;
    }
    std::string Answers() {
        std::string out;
        char buffer[4096];
        ssize_t n = 0;
        ::close(answers[1]);
        answers[1] = -1;
        while ((n = ::read(answers[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
        return out;
    }
};

constexpr const char* TOKEN = "0123456789abcdef0123";
std::string TokenLine(const std::string& token = TOKEN) { return "{\"token\":\"" + token + "\"}\n"; }

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

}  // namespace

TEST(AutomationStream, SplitsLinesAcrossReadsSkipsBlanksAndKeepsTheLastUnterminatedLine) {
    Pipes pipes;
    AutomationStream stream(pipes.commands[0], pipes.answers[1], false);
    WriteAll(pipes.commands[1], "{\"cmd\":");
    EXPECT_FALSE(stream.NextLine(0));  // half a line is not a line
    WriteAll(pipes.commands[1], "\"scene\"}\r\n\n   \n{\"cmd\":\"quit\"}\nlast");
    std::vector<std::string> lines;
    while (auto line = stream.NextLine(0)) lines.push_back(line->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"cmd\":\"scene\"}", "{\"cmd\":\"quit\"}"}));
    EXPECT_FALSE(stream.IsFinished());
    pipes.CloseCommands();
    const auto last = stream.NextLine(-1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, "last");
    EXPECT_FALSE(stream.NextLine(-1));
    EXPECT_TRUE(stream.IsFinished());
}

TEST(AutomationStream, AnOverlongLineIsMarkedAndTheNextOneStillArrives) {
    Pipes pipes;
    AutomationStream stream(pipes.commands[0], pipes.answers[1], false);
    const std::string huge(AutomationChannel::MAX_LINE + 10, 'x');
    // Written in pieces: the pipe holds less than the whole line.
    for (size_t at = 0; at < huge.size(); at += 32768) {
        WriteAll(pipes.commands[1], huge.substr(at, 32768));
        while (stream.NextLine(0)) ADD_FAILURE() << "no line before its end";
    }
    WriteAll(pipes.commands[1], "\n{\"cmd\":\"scene\"}\n");
    const auto first = stream.NextLine(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->tooLong);
    EXPECT_TRUE(first->text.empty());
    const auto second = stream.NextLine(0);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->tooLong);
    EXPECT_EQ(second->text, "{\"cmd\":\"scene\"}");
}

class AutomationServing : public EngineFixture {};

TEST_F(AutomationServing, DriverAnswersEachScriptLineInOrder) {
    TemporaryFolder folder;
    const std::string script = folder / "script.jsonl";
    std::ofstream(script) << "{\"cmd\":\"step\",\"frames\":2,\"id\":1}\nbroken\n"
                          << std::string(AutomationChannel::MAX_LINE + 1, ' ') << "x\n{\"cmd\":\"quit\"}";
    Pipes pipes;
    auto opened = AutomationStream::Open(script);
    ASSERT_TRUE(opened);
    // The same file, answered into the test's pipe instead of standard output.
    AutomationStream stream(::open(script.c_str(), O_RDONLY), pipes.answers[1], true);
    AutomationDriver::Options options;
    options.echoLog = false;
    AutomationDriver driver(options);
    int served = 0;
    while (driver.ServeOne(stream, -1)) ++served;
    EXPECT_EQ(served, 4);
    EXPECT_TRUE(stream.IsFinished());
    EXPECT_TRUE(driver.QuitRequested());
    EXPECT_EQ(pipes.Answers(),
              "{\"ok\":true,\"frames\":2,\"time\":0.03333333507180214,\"id\":1}\n"
              "{\"ok\":false,\"error\":\"malformed JSON\"}\n"
              "{\"ok\":false,\"error\":\"line too long\"}\n"
              "{\"ok\":true}\n");
    LogCapture log;
    EXPECT_FALSE(AutomationStream::Open(folder / "missing.jsonl"));
    EXPECT_TRUE(log.Contains("AUTOMATION", "cannot open the script"));
}

TEST_F(AutomationServing, ServerTakesOneLoopbackClientAtATime) {
    AutomationServer server(TOKEN);
    ASSERT_TRUE(server.Listen(0));
    ASSERT_GT(server.Port(), 0);
    AutomationDriver::Options options;
    options.echoLog = false;
    AutomationDriver driver(options);

    const int first = Connect(server.Port());
    const int second = Connect(server.Port());
    WriteAll(first, TokenLine() + "{\"cmd\":\"scene\",\"id\":\"a\"}\n");
    WriteAll(second, TokenLine() + "{\"cmd\":\"scene\",\"id\":\"b\"}\n");
    ASSERT_TRUE(driver.ServeOne(server, 2000));
    EXPECT_EQ(ReadAvailable(first), "{\"ok\":true}\n{\"ok\":true,\"scene\":\"\",\"id\":\"a\"}\n");
    // The second client waits while the first stays connected.
    EXPECT_FALSE(driver.ServeOne(server, 50));

    // The first one sends its last line and closes its side: it still gets the answer.
    WriteAll(first, "{\"cmd\":\"dance\"}");
    ::shutdown(first, SHUT_WR);
    ASSERT_TRUE(driver.ServeOne(server, 2000));
    EXPECT_EQ(ReadAvailable(first), "{\"ok\":false,\"error\":\"unknown command dance\"}\n");
    ::close(first);

    ASSERT_TRUE(driver.ServeOne(server, 2000));
    EXPECT_EQ(ReadAvailable(second), "{\"ok\":true}\n{\"ok\":true,\"scene\":\"\",\"id\":\"b\"}\n");
    ::close(second);
}

TEST(AutomationServer, RefusesPortsOutOfRange) {
    LogCapture log;
    AutomationServer server(TOKEN);
    EXPECT_FALSE(server.Listen(-1));
    EXPECT_FALSE(server.Listen(70000));
    EXPECT_EQ(server.Port(), 0);
    EXPECT_TRUE(log.Contains("AUTOMATION", "out of range"));
}

TEST_F(AutomationServing, AWebRequestOrAWrongTokenRunsNothing) {
    struct Case {
        const char* name;
        std::string sent;
        std::string answer;  // before the connection is closed
    };
    // Each would quit the game if its command line ran.
    const std::string quit = "{\"cmd\":\"quit\"}\n";
    const Case cases[] = {
        {"a form post", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n\r\n" + quit, ""},
        {"headers after the token", TokenLine() + "Host: 127.0.0.1\r\n\r\n" + quit, "{\"ok\":true}\n"},
        {"no token", quit, "{\"ok\":false,"},
        {"a wrong token", TokenLine("0123456789abcdef0124") + quit, "{\"ok\":false,"},
        {"a short token", TokenLine("0123") + quit, "{\"ok\":false,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutomationServer server(TOKEN);
        ASSERT_TRUE(server.Listen(0));
        AutomationDriver::Options options;
        options.echoLog = false;
        AutomationDriver driver(options);
        LogCapture log;
        const int client = Connect(server.Port());
        WriteAll(client, c.sent);
        for (int i = 0; i < 5; ++i) driver.ServeOne(server, 50);
        EXPECT_FALSE(driver.QuitRequested());
        EXPECT_FALSE(server.HasClient());
        const std::string answers = ReadAvailable(client);
        EXPECT_EQ(answers.substr(0, c.answer.size()), c.answer) << answers;
        EXPECT_EQ(answers.find("\"ok\":true,"), std::string::npos) << answers;
        ::close(client);
    }
}

TEST(AutomationServer, TellsHttpFromCommandLines) {
    struct Case {
        const char* line;
        bool http;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1", true},
        {"POST /anything?x=1 HTTP/1.0", true},
        {"Host: 127.0.0.1:4000", true},
        {"content-type:text/plain", true},
        {"{\"cmd\":\"tap\",\"path\":\"A: B\"}", false},
        {"{\"token\":\"abc\"}", false},
        {"this is not a command", false},
        {"GET the picture", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AutomationServer::LooksLikeHttp(c.line), c.http) << c.line;
}
