// The local content server for playing and testing downloads:
//   serve --root build/server [--port N] [--delay-ms N] [--fail-every N] [--quiet]
//         [--fault drop|truncate|corrupt|substitute] [--substitute downloadable_files_v1/part_1_chapter_5]
// Faults: drop closes the connection after the headers, truncate after half the body, corrupt
// damages bytes in the middle of every file, substitute answers every file with the one named.
// Prints "serving <root> at http://127.0.0.1:<port>/" once it listens (with --port 0 the
// port is a free one), then answers until interrupted.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/cli/NonNegativeNumber.h"
#include "tools/serve/ContentServer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: serve --root FOLDER [--port N (0: any free)] [--delay-ms N] [--fail-every N]\n"
                 "             [--fault drop|truncate|corrupt|substitute] [--substitute FILE] [--quiet]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    hog::tools::ContentServer::Options options;
    options.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            options.logRequests = false;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (arg == "--root") options.root = value;
        else if (arg == "--port" && hog::tools::NonNegativeNumber(value, options.port) && options.port <= 65535) continue;
        else if (arg == "--delay-ms" && hog::tools::NonNegativeNumber(value, options.delayMs)) continue;
        else if (arg == "--fail-every" && hog::tools::NonNegativeNumber(value, options.failEvery)) continue;
        else if (arg == "--fault" && hog::tools::ContentServer::FaultFromName(value)) {
            options.fault = *hog::tools::ContentServer::FaultFromName(value);
        } else if (arg == "--substitute") options.substitute = value;
        else return Usage();
    }
    if (options.root.empty()) return Usage();

    // Wait for the stop signal on this thread; the server's threads never see it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    hog::tools::ContentServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "serve: %s\n", error.c_str());
        return 1;
    }
    std::printf("serving %s at %s\n", options.root.string().c_str(), server.BaseAddress().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
