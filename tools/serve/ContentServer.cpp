/*
 * Answers HTTP requests from one folder on the loopback address, with delays and faults staged on
 * demand. Start resolves the folder, installs a single handler, binds the port and only then
 * launches the listening thread; Stop undoes this in reverse. The handler runs on httplib's
 * threads, so the settings that may change meanwhile and the request counter are atomics, while
 * the options and the resolved root stay fixed as long as the server runs.
 */
#include "tools/serve/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/ResourcePath.h"

namespace hog::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";

// Gives the refusals and staged failures a short plain-text body; file contents don't pass through
// here.
void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
}

}  // namespace

// The three switchable settings are copied out of the options into atomics; from then on the
// handler reads the atomics, and the setters leave _options untouched.
ContentServer::ContentServer(Options options)
    : _options(std::move(options)), _fault(_options.fault), _delayMs(_options.delayMs), _failEvery(_options.failEvery) {}

// An empty optional means an unknown word, which differs from NONE, a valid choice of no fault.
// Matching is case-sensitive.
std::optional<ContentServer::Fault> ContentServer::FaultFromName(std::string_view name) {
    if (name.empty() || name == "none") return Fault::NONE;
    if (name == "drop") return Fault::DROP;
    if (name == "truncate") return Fault::TRUNCATE;
    if (name == "corrupt") return Fault::CORRUPT;
    if (name == "substitute") return Fault::SUBSTITUTE;
    return std::nullopt;
}

// Destroying a std::thread that is still joinable ends the program, so the thread must be joined
// first.
ContentServer::~ContentServer() { Stop(); }

std::string ContentServer::BaseAddress() const {
    return "http://" + std::string(LOOPBACK) + ":" + std::to_string(_port) + "/";
}

bool ContentServer::Start(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (_server) return fail("already running");
    std::error_code ec;
    // Links in the root are resolved once here, because the handler compares resolved file paths
    // against it component by component.
    _canonicalRoot = fs::canonical(_options.root, ec);
    if (ec || !fs::is_directory(_canonicalRoot, ec)) return fail(_options.root.string() + ": no such folder");

    _server = std::make_unique<httplib::Server>();
    // An idle kept-alive connection holds up Stop for this long at most.
    _server->set_keep_alive_timeout(1);
    // Every request is answered here, before httplib's own routing, so nothing else (no
    // mounted folder, no default page) can ever answer.
    _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Numbers start at 1 and refused requests use them up too: with failEvery 3, requests 3, 6
        // and 9 are the ones due to fail.
        const uint64_t number = ++_requests;
        if (const int delay = _delayMs.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // Both settings are read once, after the delay, so a switch made during the wait still
        // counts and one made later cannot change this answer halfway.
        const int failEvery = _failEvery.load();
        const Fault fault = _fault.load();
        const std::string relative = req.path.size() > 1 ? req.path.substr(1) : std::string();
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET, HEAD");
            Answer(res, 405, "only GET");
        } else if (failEvery > 0 && number % uint64_t(failEvery) == 0) {
            Answer(res, 500, "failing on purpose (request " + std::to_string(number) + ")");
        } else if (req.path.empty() || req.path[0] != '/' || !stage::IsSafeResourcePath(relative)) {
            Answer(res, relative.empty() ? 404 : 400, relative.empty() ? "no such file" : "bad path");
        } else {
            std::error_code fileError;
            const std::string asked =
                fault == Fault::SUBSTITUTE && !_options.substitute.empty() ? _options.substitute : relative;
            // The weak form accepts a path whose last parts don't exist, so a missing file reaches
            // the 404 below.
            const fs::path file = fs::weakly_canonical(_canonicalRoot / asked, fileError);
            // A link inside the folder must not lead out of it.
            const auto [rootEnd, fileIt] =
                std::mismatch(_canonicalRoot.begin(), _canonicalRoot.end(), file.begin(), file.end());
            // The file is inside only if every component of the root was matched. With root
            // /srv/files, /srv/files2/x stops at "files", though a plain string prefix test would
            // accept it.
            const bool inside = !fileError && rootEnd == _canonicalRoot.end();
            std::ifstream in;
            if (inside && fs::is_regular_file(file, fileError)) in.open(file, std::ios::binary);
            if (!in.is_open()) {
                Answer(res, 404, "no such file");
            } else {
                std::ostringstream read;
                read << in.rdbuf();
                std::string bytes = read.str();
                res.status = 200;
                if (fault == Fault::CORRUPT && !bytes.empty()) {
                    // A few bytes in the middle damaged, the length unchanged.
                    for (size_t i = bytes.size() / 2; i < std::min(bytes.size(), bytes.size() / 2 + 16); ++i) {
                        bytes[i] = char(bytes[i] ^ 0x5A);
                    }
                }
                if (fault == Fault::DROP || fault == Fault::TRUNCATE) {
                    // The full length is announced, then the connection closes early.
                    const size_t sent = fault == Fault::DROP ? 0 : bytes.size() / 2;
                    // httplib calls the provider after this handler has returned, so the lambda
                    // shares ownership of the bytes.
                    auto body = std::make_shared<std::string>(std::move(bytes));
                    res.set_content_provider(body->size(), "application/octet-stream",
                                             [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                                 // For a 1001-byte file TRUNCATE writes 500 bytes and
                                                 // DROP none; returning false then makes httplib give
                                                 // up the response.
                                                 if (offset < sent) sink.write(body->data() + offset, sent - offset);
                                                 return false;
                                             });
                } else {
                    res.set_content(bytes, "application/octet-stream");
                }
            }
        }
        // A dropped or truncated answer is logged with size 0, since its bytes come from the
        // provider and not from res.body.
        if (_options.logRequests) {
            std::fprintf(stderr, "serve: %s %s %d %zu\n", req.method.c_str(), req.path.c_str(), res.status,
                         res.body.size());
        }
        return httplib::Server::HandlerResponse::Handled;
    });

    // Binding happens on the calling thread, so Start can report a failure and the port is known
    // before it returns.
    if (_options.port == 0) {
        _port = _server->bind_to_any_port(LOOPBACK);
    } else {
        _port = _server->bind_to_port(LOOPBACK, _options.port) ? _options.port : -1;
    }
    if (_port <= 0) {
        // Dropping the server lets a later Start try again and makes Stop do nothing.
        _server.reset();
        _port = 0;
        return fail("cannot listen on " + std::string(LOOPBACK) + ":" + std::to_string(_options.port));
    }
    // The thread borrows the server through a raw pointer, so the server must outlive it.
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    // A stop that comes before the thread is listening would be missed and leave it running.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// May be called repeatedly or without a Start. The order matters: stop makes the listening call
// return, join waits for that, and only then may the server be destroyed.
void ContentServer::Stop() {
    if (!_server) return;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

}  // namespace hog::tools
