// The local analytics collector for playing and testing the game's events:
//   collect --out FILE [--port N] [--delay-ms N] [--fail] [--quiet]
// Prints "collecting at http://127.0.0.1:<port>/collect into FILE" once it listens (with
// --port 0 the port is a free one); point the "analyticsCollectorAddress" setting there. Every
// event received is appended to FILE as one JSON line. Answers until interrupted.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/cli/NonNegativeNumber.h"
#include "tools/collect/EventCollector.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: collect --out FILE [--port N (0: any free)] [--delay-ms N] [--fail] [--quiet]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    hog::tools::EventCollector::Options options;
    options.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            options.logRequests = false;
            continue;
        }
        if (arg == "--fail") {
            options.failing = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (arg == "--out") options.output = value;
        else if (arg == "--port" && hog::tools::NonNegativeNumber(value, options.port) && options.port <= 65535) continue;
        else if (arg == "--delay-ms" && hog::tools::NonNegativeNumber(value, options.delayMs)) continue;
        else return Usage();
    }
    if (options.output.empty()) return Usage();

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    hog::tools::EventCollector collector(options);
    std::string error;
    if (!collector.Start(&error)) {
        std::fprintf(stderr, "collect: %s\n", error.c_str());
        return 1;
    }
    std::printf("collecting at %s into %s\n", collector.Address().c_str(), options.output.string().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    collector.Stop();
    return 0;
}
