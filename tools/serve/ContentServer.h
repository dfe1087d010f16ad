#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace hog::tools {

// The local content server: serves the files of one folder over HTTP on 127.0.0.1, the way
// the real server hands out downloadable chapters. GET and HEAD only; a path must name a file
// inside the folder (no "..", nothing absolute, no listing of folders). For testing the game's
// failure paths it can hold every answer back a while, fail every Nth request with a 500, or
// stage one of the faults a real server or network shows (a fault switch, changeable while it
// runs): the connection dropped after the headers, a body cut off halfway, a file whose bytes
// were damaged on the way, or another file's bytes under the asked name.
class ContentServer {
public:
    enum class Fault { NONE, DROP, TRUNCATE, CORRUPT, SUBSTITUTE };
    // "drop", "truncate", "corrupt", "substitute"; "none" or "" for NONE. Nothing for another word.
    static std::optional<Fault> FaultFromName(std::string_view name);

    struct Options {
        std::filesystem::path root;
        int port = 0;  // 0: any free port (read it back with Port)
        int delayMs = 0;
        int failEvery = 0;  // 0: never
        bool logRequests = false;  // one line per request on stderr
        Fault fault = Fault::NONE;
        // SUBSTITUTE answers every file request with this file of the folder.
        std::string substitute;
    };

    explicit ContentServer(Options options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds the port and starts answering on a thread of its own. False, with the reason in
    // *error, when the folder is missing or the port cannot be had.
    bool Start(std::string* error = nullptr);
    // Stops answering and waits for the thread; also done by the destructor.
    void Stop();

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>/"
    std::string BaseAddress() const;
    // Switches while running; the next request sees them.
    void SetFault(Fault fault) { _fault = fault; }
    void SetDelayMs(int delayMs) { _delayMs = delayMs; }
    void SetFailEvery(int failEvery) { _failEvery = failEvery; }

    // Requests answered so far, whatever their outcome.
    uint64_t RequestCount() const { return _requests.load(); }

private:
    Options _options;
    std::filesystem::path _canonicalRoot;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<uint64_t> _requests{0};
    std::atomic<Fault> _fault{Fault::NONE};
    std::atomic<int> _delayMs{0};
    std::atomic<int> _failEvery{0};
};

}  // namespace hog::tools
