/*
 * Runs a loopback HTTP server that checks uploaded JSON lines and appends the good ones to a file.
 * Start checks the options, installs the handlers, binds the port and hands the listening to a
 * thread of its own; Stop ends that thread before the server goes. A request first meets the
 * pre-routing handler, which answers anything but an upload, and then the POST handler, which
 * writes under the file mutex. Counters and the failing switch are atomics, so callers may use
 * them while requests are being handled.
 */
#include "tools/collect/EventCollector.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace hog::tools {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
}

}  // namespace

// The failing option only seeds the atomic; from here on SetFailing alone decides. It is read from
// _options because the parameter has been moved from by then.
EventCollector::EventCollector(Options options) : _options(std::move(options)), _failing(_options.failing) {}

EventCollector::~EventCollector() { Stop(); }

// Holds a usable port only after Start has succeeded; before that the port is 0.
std::string EventCollector::Address() const { return "http://127.0.0.1:" + std::to_string(_port) + PATH; }

bool EventCollector::Start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (_server) return fail("already running");
    if (_options.output.empty()) return fail("no output file");
    {
        // Opening in append mode creates a missing file and leaves earlier events alone, so a bad
        // path fails here and not at the first upload.
        std::ofstream touch(_options.output, std::ios::app);
        if (!touch) return fail(_options.output.string() + ": cannot be written");
    }
    _server = std::make_unique<httplib::Server>();
    _server->set_keep_alive_timeout(1);
    // Anything but an upload is answered before its body is read.
    _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Unhandled lets httplib go on to read the body and call the POST handler below.
        if (req.path == PATH && req.method == "POST") return httplib::Server::HandlerResponse::Unhandled;
        if (req.path != PATH) {
            Answer(res, 404, "uploads go to " + std::string(PATH));
        } else {
            res.set_header("Allow", "POST");
            Answer(res, 405, "only POST");
        }
        if (_options.logRequests) std::fprintf(stderr, "collect: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        return httplib::Server::HandlerResponse::Handled;
    });
    _server->Post(PATH, [this](const httplib::Request& req, httplib::Response& res) {
        if (_options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(_options.delayMs));
        size_t kept = 0;
        if (_failing.load()) {
            Answer(res, 500, "failing on purpose");
        } else {
            // Every line must be an event before any is kept.
            std::vector<std::string> lines;
            std::istringstream body(req.body);
            bool good = true;
            for (std::string line; std::getline(body, line);) {
                if (line.empty()) continue;
                // With exceptions off, broken JSON comes back as a discarded value, which fails
                // the object test.
                const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
                if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
                    good = false;
                    break;
                }
                // Dumping the parsed event again gives compact JSON that surely fits on one line.
                lines.push_back(event.dump());
            }
            if (!good) {
                Answer(res, 400, "every line must be a JSON event with a name");
            } else {
                // Requests may run on several threads; the lock keeps the lines of one upload
                // together.
                std::lock_guard lock(_fileMutex);
                std::ofstream out(_options.output, std::ios::app);
                for (const std::string& line : lines) out << line << '\n';
                out.flush();
                if (!out) {
                    Answer(res, 500, "cannot write the events");
                } else {
                    kept = lines.size();
                    // Counted before the answer leaves, so a client that has its 200 finds its
                    // events in the counts.
                    _events += kept;
                    ++_uploads;
                    Answer(res, 200, "kept " + std::to_string(kept));
                }
            }
        }
        if (_options.logRequests) std::fprintf(stderr, "collect: POST %s %d %zu events\n", req.path.c_str(), res.status, kept);
    });
    if (_options.port == 0) {
        _port = _server->bind_to_any_port(LOOPBACK);
    } else {
        _port = _server->bind_to_port(LOOPBACK, _options.port) ? _options.port : -1;
    }
    if (_port <= 0) {
        _server.reset();
        _port = 0;
        return fail("cannot listen on " + std::string(LOOPBACK) + ":" + std::to_string(_options.port));
    }
    // The port is already bound, so Address is valid once Start returns. The thread holds a plain
    // pointer, which is why Stop joins it before the reset.
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    return true;
}

void EventCollector::Stop() {
    if (!_server) return;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

// Returns just the name of each event; a file that cannot be opened gives an empty list.
std::vector<std::string> EventCollector::ReadNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.contains("name") && event["name"].is_string()) names.push_back(event["name"]);
    }
    return names;
}

}  // namespace hog::tools
