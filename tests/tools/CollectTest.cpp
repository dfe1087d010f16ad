/*
 * Runs the event collector on a local port and drives it with the engine's web client, checking
 * the HTTP status of an upload against what reaches the output file. Two tests hold an
 * EventCollector in the test process; the third starts the built program with fork and execl and
 * learns its address from the first line it prints. Requests advance through repeated calls to
 * Poll, so the helper keeps polling before a status is read.
 */
#include "tools/collect/EventCollector.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "support/TemporaryFolder.h"

using hog::tools::EventCollector;

namespace {

std::shared_ptr<stage::WebRequest> Post(stage::WebClient& client, const std::string& address, const std::string& body,
                                        double timeout = 10) {
    stage::WebRequest::Options options;
    options.timeoutSeconds = timeout;
    auto request = client.Post(address, body, "application/x-ndjson", options);
    // The sleeps add up to at least 30 seconds, well past the default time-out of 10, so a request
    // should end by its own time-out before this bound does.
    for (int polls = 0; !request->IsDone() && polls < 30000; ++polls) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request;
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CollectTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string Output() { return folder / "events.jsonl"; }
};

TEST_F(CollectTest, UploadsAreAppendedInOrderAndAnythingButAWholeBatchOfEventsIsRefused) {
    EventCollector collector({Output()});
    ASSERT_TRUE(collector.Start());
    stage::WebClient client;
    struct Case {
        std::string body;
        long status;
        uint64_t eventsAfter;
    };
    const Case cases[] = {
        {"{\"name\":\"en_a\"}\n{\"name\":\"en_b\",\"parameter\":\"x\",\"value\":1}\n", 200, 2},
        {"{\"name\":\"en_c\"}\nnot json\n", 400, 2},  // nothing of a bad batch is kept
        {"{\"value\":3}\n", 400, 2},                  // an event has a name
        {"\n{\"name\":\"en_d\"}", 200, 3},            // blank lines and a missing last newline are fine
    };
    // The count runs on over one collector: 2 after the first body, still 2 after both refusals,
    // then 3.
    for (const Case& c : cases) {
        const auto request = Post(client, collector.Address(), c.body);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Status(), c.status) << c.body;
        EXPECT_EQ(collector.EventCount(), c.eventsAfter) << c.body;
    }
    EXPECT_EQ(EventCollector::ReadNames(Output()), (std::vector<std::string>{"en_a", "en_b", "en_d"}));
    // Only uploads to its one address are taken.
    auto wrongPath = Post(client, "http://127.0.0.1:" + std::to_string(collector.Port()) + "/other", "{\"name\":\"x\"}\n");
    EXPECT_EQ(wrongPath->Status(), 404);
    auto get = client.Get(collector.Address());
    for (int polls = 0; !get->IsDone() && polls < 30000; ++polls) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(get->Status(), 405);
    EXPECT_EQ(collector.EventCount(), 3u);
}

TEST_F(CollectTest, AFailingCollectorKeepsNothingUntilItIsBack) {
    // The last setting starts the collector failing, so even a well-formed event gets a 500.
    EventCollector collector({Output(), 0, 0, true});
    ASSERT_TRUE(collector.Start());
    stage::WebClient client;
    EXPECT_EQ(Post(client, collector.Address(), "{\"name\":\"en_a\"}\n")->Status(), 500);
    collector.SetFailing(false);
    EXPECT_EQ(Post(client, collector.Address(), "{\"name\":\"en_a\"}\n")->Status(), 200);
    // The same event was sent twice, so a single name shows that the refused copy was not written.
    EXPECT_EQ(EventCollector::ReadNames(Output()).size(), 1u);
}

TEST_F(CollectTest, TheProgramPrintsItsAddressAndStopsOnTerminate) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string file = Output();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(HOG_COLLECT_PROGRAM, HOG_COLLECT_PROGRAM, "--out", file.c_str(), "--port", "0", "--quiet",
              static_cast<char*>(nullptr));
        // Reached when execl fails; without it the child would run the rest of the test body as a
        // second copy.
        _exit(127);
    }
    // The parent must drop its write end, or the read loop would block instead of seeing end of
    // file when the program exits early.
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto at = line.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    // The address ends at the next space; with none after it, substr takes the rest of the line.
    const std::string address = line.substr(at, line.find(' ', at) - at);
    EXPECT_NE(address.find("/collect"), std::string::npos) << line;

    stage::WebClient client;
    EXPECT_EQ(Post(client, address, "{\"name\":\"ja_episode_opened\"}\n")->Status(), 200);
    // The program is still running here, so the event must be in the file by the time the 200
    // arrives.
    EXPECT_NE(Read(file).find("ja_episode_opened"), std::string::npos);

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
