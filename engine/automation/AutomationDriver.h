#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace stage {

class AutomationChannel;
class PreferenceStore;

// Drives the running game from outside, one JSON command per line in and one JSON answer per
// line out ({"ok":true,...} or {"ok":false,"error":"..."}): find objects, tap, drag and pinch
// through the input queue, step frames, wait until a condition holds, read registered fields,
// preferences and texts, take screenshots. A malformed or failing command is an answer, never a
// crash. Time moves only while a command steps the frame loop, by the fixed frame time, so a
// script gives the same answers on every run. Call between frames, on the main thread.
//
// While it lives the driver keeps the last log lines for the "log" command (it takes the log's
// sink and still copies every line to stderr unless told to stay quiet).
class AutomationDriver {
public:
    struct Options {
        float frameSeconds = 1.0f / 60.0f;
        // Read by "prefs"; null answers that there is no store.
        PreferenceStore* preferences = nullptr;
        // Front of the "global" preference keys; empty: the settings' application identifier.
        std::string applicationId;
        size_t keptLogLines = 1000;
        bool echoLog = true;
        // Upper bound of one command's game time (waits, holds, time-outs), against scripts that
        // would otherwise run for ever.
        double maxCommandSeconds = 3600;
        // Upper bound of the frames one command steps, whatever the frame time.
        int maxCommandFrames = 100000;
    };

    explicit AutomationDriver(Options options);
    ~AutomationDriver();
    AutomationDriver(const AutomationDriver&) = delete;
    AutomationDriver& operator=(const AutomationDriver&) = delete;

    // Runs one command line and returns its answer line (no newline).
    std::string Execute(std::string_view line);
    // Takes the channel's next line (waiting up to timeoutMs) and answers it there; false when
    // no line came.
    bool ServeOne(AutomationChannel& channel, int timeoutMs);

    // A "quit" command was answered.
    bool QuitRequested() const { return _quit; }
    float FrameSeconds() const { return _options.frameSeconds; }

private:
    Options _options;
    bool _quit = false;
    // Shared with the log sink, which may be called from other threads.
    struct LogTail {
        std::mutex mutex;
        std::deque<std::string> lines;
    };
    std::shared_ptr<LogTail> _log;
};

}  // namespace stage
