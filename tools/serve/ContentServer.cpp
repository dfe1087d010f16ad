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

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
}

}  // namespace

ContentServer::ContentServer(Options options) : _options(std::move(options)) {}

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
    _canonicalRoot = fs::canonical(_options.root, ec);
    if (ec || !fs::is_directory(_canonicalRoot, ec)) return fail(_options.root.string() + ": no such folder");

    _server = std::make_unique<httplib::Server>();
    // An idle kept-alive connection holds up Stop for this long at most.
    _server->set_keep_alive_timeout(1);
    // Every request is answered here, before httplib's own routing, so nothing else (no
    // mounted folder, no default page) can ever answer.
    _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const uint64_t number = ++_requests;
        if (_options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(_options.delayMs));
        const std::string relative = req.path.size() > 1 ? req.path.substr(1) : std::string();
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET, HEAD");
            Answer(res, 405, "only GET");
        } else if (_options.failEvery > 0 && number % uint64_t(_options.failEvery) == 0) {
            Answer(res, 500, "failing on purpose (request " + std::to_string(number) + ")");
        } else if (req.path.empty() || req.path[0] != '/' || !stage::IsSafeResourcePath(relative)) {
            Answer(res, relative.empty() ? 404 : 400, relative.empty() ? "no such file" : "bad path");
        } else {
            std::error_code fileError;
            const fs::path file = fs::weakly_canonical(_canonicalRoot / relative, fileError);
            // A link inside the folder must not lead out of it.
            const auto [rootEnd, fileIt] =
                std::mismatch(_canonicalRoot.begin(), _canonicalRoot.end(), file.begin(), file.end());
            const bool inside = !fileError && rootEnd == _canonicalRoot.end();
            std::ifstream in;
            if (inside && fs::is_regular_file(file, fileError)) in.open(file, std::ios::binary);
            if (!in.is_open()) {
                Answer(res, 404, "no such file");
            } else {
                std::ostringstream bytes;
                bytes << in.rdbuf();
                res.status = 200;
                res.set_content(bytes.str(), "application/octet-stream");
            }
        }
        if (_options.logRequests) {
            std::fprintf(stderr, "serve: %s %s %d %zu\n", req.method.c_str(), req.path.c_str(), res.status,
                         res.body.size());
        }
        return httplib::Server::HandlerResponse::Handled;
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
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    return true;
}

void ContentServer::Stop() {
    if (!_server) return;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

}  // namespace hog::tools
