#pragma once
#include <string>

namespace stage {

class WebClient;

// The engine's services for one run of the game: the data folder and its log file, and the
// per-frame work that results arriving from elsewhere need (the main-thread queue, web
// transfers). The launcher starts it before the first scene; tests start it too when they need
// those services.
class Runtime {
public:
    struct Options {
        std::string dataFolder;  // empty: the default data folder
        bool headless = false;
        bool logToFile = true;   // the data folder's hog.log
    };

    static void Start(const Options& options);
    static void Stop();
    static bool IsStarted();

    // The one web client of the game, polled every frame while the runtime runs.
    static WebClient& Web();
};

}  // namespace stage
