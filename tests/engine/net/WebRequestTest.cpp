#include "engine/net/WebClient.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using stage::WebClient;
using stage::WebRequest;
using Failure = stage::WebRequest::Failure;

namespace {

// Holds server answers back until the test lets them go (or the test ends).
class Gate {
public:
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // False when the wait gave up.
    bool Wait(std::chrono::seconds limit) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, limit, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

// Byte i of a generated body, so a shifted or repeated piece shows.
char Pattern(std::size_t i) { return char('a' + (i * 7 + i / 251) % 26); }

std::string PatternBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = Pattern(i);
    return body;
}

constexpr std::size_t LARGE = 1'000'000;

// A content server on 127.0.0.1 with an ephemeral port, serving the cases the tests need.
class LocalServer {
public:
    LocalServer() {
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("chapter bytes", "application/octet-stream");
        });
        _server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(postedMutex);
                posted.push_back(req.get_header_value("Content-Type") + "|" + req.body);
            }
            res.set_content("stored", "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such chapter", "text/plain");
        });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server fault", "text/plain");
        });
        // Sends half of a sized body, then waits for the test before the rest.
        _server.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(LARGE, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == LARGE / 2 && !halfway.Wait(std::chrono::seconds(20))) return false;
                                         const std::size_t end = std::min(LARGE, std::min(offset + 50'000, offset < LARGE / 2 ? LARGE / 2 : LARGE));
                                         const std::string piece = PatternBody(end).substr(offset);
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        // No announced length: ten chunks.
        _server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            auto sent = std::make_shared<int>(0);
            res.set_chunked_content_provider("application/octet-stream", [sent](std::size_t, httplib::DataSink& sink) {
                if (*sent == 10) {
                    sink.done();
                    return true;
                }
                const std::string piece = PatternBody(std::size_t(*sent + 1) * 10'000).substr(std::size_t(*sent) * 10'000);
                ++*sent;
                return sink.write(piece.data(), piece.size());
            });
        });
        // Announces 2 MB; the body is as long as announced.
        _server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2'000'000, 'x'), "application/octet-stream");
        });
        // No announced length, and more than the limit the tests set.
        _server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            auto sent = std::make_shared<int>(0);
            res.set_chunked_content_provider("application/octet-stream", [sent](std::size_t, httplib::DataSink& sink) {
                if (++*sent > 40) {
                    sink.done();
                    return true;
                }
                const std::string piece(50'000, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        // Announces 1000 bytes, sends 100 and hangs up.
        _server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                const std::string piece(100, 'z');
                return sink.write(piece.data(), piece.size());
            });
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            slow.Wait(std::chrono::seconds(20));
            res.set_content("late", "text/plain");
        });
        _server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left == 0 ? "/ok" : "/redirect/" + std::to_string(left - 1));
        });
        _server.Get("/redirect-away", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalServer() {
        halfway.Open();
        slow.Open();
        _server.stop();
        _thread.join();
    }

    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int Port() const { return _port; }

    Gate halfway;
    Gate slow;

    std::mutex postedMutex;
    std::vector<std::string> posted;  // "content type|body" of every post received

private:

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Accepts connections on 127.0.0.1 and closes each at once, before any answer.
class HangingUpServer {
public:
    HangingUpServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(_socket, 8) != 0 ||
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0) return;
                if (_stopping) {
                    ::close(client);
                    return;
                }
                ::close(client);
            }
        });
    }
    ~HangingUpServer() {
        _stopping = true;
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/chapter"; }

private:
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

// Polls as the frame loop would, a few milliseconds apart, until the condition holds; bounded
// so a fault fails the test instead of hanging it.
template <typename Condition>
bool PollUntil(WebClient& client, Condition condition) {
    for (int frame = 0; frame < 5000; ++frame) {
        client.Poll();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool PollUntilDone(WebClient& client, const WebRequest& request) {
    return PollUntil(client, [&] { return request.IsDone(); });
}

}  // namespace

TEST(WebRequest, SizedBodyArrivesWhole_ProgressClimbsToOne) {
    LocalServer server;
    WebClient client;
    ASSERT_TRUE(client.IsAvailable());
    const auto request = client.Get(server.Address("/large"));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0.0f);

    ASSERT_TRUE(PollUntil(client, [&] { return request->BytesReceived() >= LARGE / 2; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_NEAR(request->Progress(), 0.5f, 0.001f);

    server.halfway.Open();
    float last = request->Progress();
    bool monotonic = true;
    ASSERT_TRUE(PollUntil(client, [&] {
        monotonic = monotonic && request->Progress() >= last;
        last = request->Progress();
        return request->IsDone();
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->BodyText(), PatternBody(LARGE));
    EXPECT_TRUE(request->Error().empty());
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(WebRequest, ChunkedBodyWithoutLengthArrivesWhole) {
    LocalServer server;
    WebClient client;
    const auto request = client.Get(server.Address("/chunked"));
    ASSERT_TRUE(PollUntil(client, [&] {
        EXPECT_EQ(request->IsDone() ? 1.0f : 0.0f, request->Progress()) << "no length: nothing to measure against";
        return request->IsDone();
    }));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->BodyText(), PatternBody(100'000));
}

TEST(WebRequest, PostSendsItsBodyWithItsMediaType) {
    LocalServer server;
    WebClient client;
    const auto request = client.Post(server.Address("/collect"), "{\"event\":\"level_start\"}\n", "application/x-ndjson");
    ASSERT_TRUE(PollUntil(client, [&] { return request->IsDone(); }));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->BodyText(), "stored");
    std::lock_guard lock(server.postedMutex);
    ASSERT_EQ(server.posted.size(), 1u);
    EXPECT_EQ(server.posted[0], "application/x-ndjson|{\"event\":\"level_start\"}\n");

    const auto refused = client.Post("http://collector.example/collect", "x", "text/plain");
    EXPECT_TRUE(refused->IsDone());
    EXPECT_EQ(refused->GetFailure(), Failure::REFUSED_ADDRESS);
}

TEST(WebRequest, ErrorStatusesAreFailuresThatKeepTheirBody) {
    struct Case { const char* path; long status; const char* body; };
    const Case cases[] = {{"/missing", 404, "no such chapter"}, {"/broken", 500, "server fault"}};
    LocalServer server;
    WebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        stage::LogCapture log;
        const auto request = client.Get(server.Address(c.path));
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(request->BodyText(), c.body);
        EXPECT_EQ(request->GetFailure(), Failure::HTTP_STATUS);
        EXPECT_NE(request->Error().find(std::to_string(c.status)), std::string::npos) << request->Error();
        EXPECT_EQ(request->Progress(), 1.0f);
        EXPECT_TRUE(log.Contains("WEB", c.path));
    }
}

TEST(WebRequest, BrokenTransfersFailWithAReason) {
    LocalServer server;
    HangingUpServer hangingUp;
    struct Case { std::string name; std::string address; double timeout; Failure failure; };
    const Case cases[] = {
        {"slow answer past the time-out", server.Address("/slow"), 0.3, Failure::TIMED_OUT},
        {"connection closed before an answer", hangingUp.Address(), 10, Failure::CONNECTION_LOST},
        {"body shorter than announced", server.Address("/truncated"), 10, Failure::CONNECTION_LOST},
        {"nobody listening", "http://127.0.0.1:1/chapter", 10, Failure::CANNOT_CONNECT},
        {"no time at all", server.Address("/ok"), 0, Failure::TIMED_OUT},
    };
    WebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::LogCapture log;
        WebRequest::Options options;
        options.timeoutSeconds = c.timeout;
        const auto request = client.Get(c.address, options);
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->GetFailure(), c.failure) << request->Error();
        EXPECT_FALSE(request->Error().empty());
        EXPECT_EQ(request->Progress(), 1.0f);
        EXPECT_TRUE(log.Contains("WEB", "failed"));
    }
}

TEST(WebRequest, BodiesOverTheLimitAreCutOff) {
    LocalServer server;
    WebClient client;
    // An announced length over the limit stops the transfer before any of the body is kept.
    struct Case { const char* path; bool announced; };
    for (const auto& [path, announced] : {Case{"/huge", true}, Case{"/huge-chunked", false}}) {
        SCOPED_TRACE(path);
        stage::LogCapture log;
        WebRequest::Options options;
        options.maxBodyBytes = 1'000'000;
        const auto request = client.Get(server.Address(path), options);
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->GetFailure(), Failure::TOO_LARGE);
        EXPECT_NE(request->Error().find("larger than 1000000"), std::string::npos) << request->Error();
        EXPECT_LE(request->Body().size(), announced ? 0 : options.maxBodyBytes);
    }
    // The same answers within a larger limit are fine.
    const auto request = client.Get(server.Address("/huge"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Body().size(), 2'000'000u);
}

TEST(WebRequest, RefusedAddressesFailAtOnceWithoutATransfer) {
    LocalServer server;
    WebClient client;
    const std::string port = std::to_string(server.Port());
    for (const std::string& address : {std::string("http://content.inkwell-games.example/downloadable_files_v1/part_1_chapter_4"),
                                       "http://127.0.0.1.evil.com:" + port + "/ok",
                                       "http://localhost@evil.com:" + port + "/ok",
                                       "ftp://127.0.0.1:" + port + "/ok", std::string("127.0.0.1/ok"), std::string()}) {
        SCOPED_TRACE(address);
        stage::LogCapture log;
        const auto request = client.Get(address);
        EXPECT_TRUE(request->IsDone()) << "decided before any Poll, so nothing was sent";
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Status(), 0);
        EXPECT_EQ(request->GetFailure(), Failure::REFUSED_ADDRESS);
        EXPECT_EQ(client.ActiveCount(), 0u);
        EXPECT_TRUE(log.Contains("WEB", "Refused"));
    }
}

TEST(WebRequest, RedirectsAreFollowedWithinBoundsAndChecked) {
    LocalServer server;
    WebClient client;
    {
        // Five hops: /redirect/4 ... /redirect/0, then /ok.
        const auto request = client.Get(server.Address("/redirect/4"));
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->GetFailure(), Failure::NONE);
        EXPECT_EQ(request->Status(), 200);
        EXPECT_EQ(request->BodyText(), "chapter bytes");
        EXPECT_EQ(request->FinalAddress(), server.Address("/ok"));
        EXPECT_EQ(request->Address(), server.Address("/redirect/4"));
    }
    struct Case { std::string path; Failure failure; };
    const Case cases[] = {
        {"/redirect/5", Failure::TOO_MANY_REDIRECTS},
        {"/redirect-away?to=http://content.inkwell-games.example/x", Failure::REFUSED_REDIRECT},
        {"/redirect-away?to=http://127.0.0.1.evil.com/x", Failure::REFUSED_REDIRECT},
        {"/redirect-away?to=file:///etc/passwd", Failure::REFUSED_REDIRECT},
        {"/redirect-away?to=", Failure::REFUSED_REDIRECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        stage::LogCapture log;
        const auto request = client.Get(server.Address(c.path));
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->GetFailure(), c.failure) << request->Error();
        EXPECT_TRUE(log.Contains("WEB", "failed"));
    }
}

TEST(WebRequest, DisposeStopsARunningTransfer) {
    LocalServer server;
    WebClient client;
    const auto request = client.Get(server.Address("/slow"));
    const auto other = client.Get(server.Address("/ok"));
    client.Poll();
    EXPECT_FALSE(request->IsDone());
    request->Dispose();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->GetFailure(), Failure::DISPOSED);
    EXPECT_TRUE(request->Body().empty());
    ASSERT_TRUE(PollUntilDone(client, *other));
    EXPECT_TRUE(other->Succeeded()) << other->Error();
    EXPECT_EQ(client.ActiveCount(), 0u);
    request->Dispose();  // Twice is harmless.
    other->Dispose();
    EXPECT_TRUE(other->Body().empty());
}

TEST(WebRequest, ClosingTheClientEndsItsRequests) {
    LocalServer server;
    std::shared_ptr<WebRequest> request;
    {
        WebClient client;
        request = client.Get(server.Address("/slow"));
        client.Poll();
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->GetFailure(), Failure::CLIENT_CLOSED);
    request->Dispose();
}

TEST(WebRequest, ManyRequestsRunSideBySide) {
    LocalServer server;
    WebClient client;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 12; ++i) requests.push_back(client.Get(server.Address(i % 3 == 0 ? "/chunked" : "/ok")));
    // A dropped request still runs to its end and then leaves the client.
    client.Get(server.Address("/ok"));
    EXPECT_EQ(client.ActiveCount(), 13u);
    ASSERT_TRUE(PollUntil(client, [&] { return client.ActiveCount() == 0; }));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(requests[i]->Succeeded()) << requests[i]->Error();
        EXPECT_EQ(requests[i]->BodyText(), i % 3 == 0 ? PatternBody(100'000) : "chapter bytes");
    }
}

namespace {

// A bare host for the waiting routine.
struct Downloader : stage::Component {};

class WebRequestInRoutine : public stage::testing::EngineFixture {};

}  // namespace

TEST_F(WebRequestInRoutine, RoutineResumesOnTheFrameAfterTheAnswerLands) {
    LocalServer server;
    WebClient client;
    // The frame loop advances transfers with the platform events, as the game wires it.
    stage::FrameLoop::AddHook(stage::FramePhase::PLATFORM_EVENTS, [&] { client.Poll(); });
    auto* host = stage::Object::Create("Downloader")->AddComponent<Downloader>();
    std::vector<float> progressSeen;
    std::string body;
    bool resumed = false;
    std::shared_ptr<WebRequest> watched;
    auto download = [&]() -> stage::Routine {
        auto request = client.Get(server.Address("/large"));
        watched = request;
        co_await request;
        resumed = true;
        progressSeen.push_back(request->Progress());
        body = request->Succeeded() ? request->BodyText() : request->Error();
        request->Dispose();
    };
    host->StartRoutine(download());
    auto stepUntil = [&](const std::function<bool()>& condition) {
        for (int frame = 0; frame < 5000 && !condition(); ++frame) {
            stage::FrameLoop::Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    };
    // Half the body is in and the routine still waits.
    ASSERT_TRUE(watched);
    ASSERT_TRUE(stepUntil([&] { return watched->BytesReceived() >= LARGE / 2; }));
    stage::FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(watched->IsDone());
    server.halfway.Open();
    ASSERT_TRUE(stepUntil([&] { return resumed; }));
    EXPECT_EQ(progressSeen, std::vector<float>{1.0f});
    EXPECT_EQ(body, PatternBody(LARGE));
    EXPECT_EQ(client.ActiveCount(), 0u);
}
