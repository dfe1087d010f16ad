#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace hog::tools {

// A small analytics collector for development and tests: listens on 127.0.0.1, takes the
// game's uploads (POST /collect, one JSON event per line) and appends every event it receives
// to a JSON-lines file, flushed per upload. An upload with a line that is not a JSON object is
// refused whole (400) so nothing half-read is kept. It can be told to fail (500) or to answer
// late, to test that the game loses nothing.
class EventCollector {
public:
    static constexpr const char* PATH = "/collect";

    struct Options {
        std::filesystem::path output;
        int port = 0;               // 0: any free port (read it back with Port)
        int delayMs = 0;            // each answer held back this long
        bool failing = false;       // answer every upload with a 500
        bool logRequests = false;   // one line per upload on stderr
    };

    explicit EventCollector(Options options);
    ~EventCollector();
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>/collect"
    std::string Address() const;
    void SetFailing(bool failing) { _failing.store(failing); }
    uint64_t EventCount() const { return _events.load(); }
    uint64_t UploadCount() const { return _uploads.load(); }

    // The events of a collector's file, in the order received (unreadable lines skipped).
    static std::vector<std::string> ReadNames(const std::filesystem::path& file);

private:
    Options _options;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::mutex _fileMutex;
    std::atomic<bool> _failing{false};
    std::atomic<uint64_t> _events{0};
    std::atomic<uint64_t> _uploads{0};
    int _port = 0;
};

}  // namespace hog::tools
