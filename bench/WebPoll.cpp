// What web transfers cost a frame: WebClient::Poll with downloads waiting on a slow server,
// against a Poll with nothing to do. Run it and read the ratio of the medians.
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Accepts connections on 127.0.0.1 and never answers, so transfers stay open for the run.
class SilentServer {
public:
    SilentServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(_socket, 64) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0) return;
                _clients.push_back(client);
            }
        });
    }
    ~SilentServer() {
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
        for (int client : _clients) ::close(client);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/chapter"; }

private:
    int _socket = -1;
    int _port = 0;
    std::vector<int> _clients;
    std::thread _thread;
};

void BM_PollWithWaitingDownloads(benchmark::State& state) {
    stage::LogCapture quiet;
    SilentServer server;
    stage::WebClient client;
    stage::WebRequest::Options options;
    options.timeoutSeconds = 600;
    std::vector<std::shared_ptr<stage::WebRequest>> requests;
    for (int i = 0; i < state.range(0); ++i) requests.push_back(client.Get(server.Address(), options));
    // Let the connections open before measuring.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) client.Poll();
    state.counters["active"] = double(client.ActiveCount());
    for (auto& request : requests) request->Dispose();
}
BENCHMARK(BM_PollWithWaitingDownloads)->Arg(0)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
