/*
 * Writes tagged lines under one mutex, to stderr or to a sink that replaces it, and in both cases
 * to the log file if one is open. LogCapture is such a sink, gathering lines in memory until its
 * destructor clears it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace stage {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view tag, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // The sink runs with the mutex held, so it must not call back into Log.
        s.sink(tag, text);
    } else {
        std::fprintf(stderr, "%.*s: %.*s\n", int(tag.size()), tag.data(), int(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%.*s: %.*s\n", int(tag.size()), tag.data(), int(text.size()), text.data());
        std::fflush(s.file);
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

LogCapture::LogCapture() {
    Log::SetSink([this](std::string_view tag, std::string_view text) {
        _lines.push_back(std::string(tag) + ": " + std::string(text));
    });
}

LogCapture::~LogCapture() { Log::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view tag, std::string_view text) const {
    const std::string prefix = std::string(tag) + ": ";
    for (const std::string& line : _lines) {
        // The prefix includes the colon, so tag "OBJ" does not match a line tagged "OBJECT". An
        // empty text matches every line of the tag.
        if (line.rfind(prefix, 0) == 0 && line.find(text, prefix.size()) != std::string::npos) return true;
    }
    return false;
}

}  // namespace stage
