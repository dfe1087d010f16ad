/*
 * Appends events as JSON lines to a file and posts them in batches to a collector, using the file
 * itself as the queue. Configure comes first, then the dependency check, since events are dropped
 * until the check has found the file writable. Recording adds to a pending count, and a frame hook
 * starts batches on a schedule and handles finished ones. The sent offset moves forward after a
 * successful upload and is saved beside the events, so a failed batch is read from disk again. One
 * upload runs at a time.
 */
#include "engine/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>
#include <thread>

#include "engine/core/DateTime.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebClient.h"
#include "engine/net/Url.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Runtime.h"

namespace stage {

namespace {

using Status = AnalyticsService::DependencyStatus;

struct ServiceState {
    AnalyticsService::Options options;
    // Atomic because the check's worker thread writes it while the game reads it.
    std::atomic<Status> status{Status::UNAVAILABLE_OTHER};
    std::FILE* file = nullptr;
    // The events file is the upload queue: everything before sentOffset has reached the
    // collector (kept in a cursor file beside it), so a killed game sends the rest next run.
    uint64_t sentOffset = 0;
    size_t pending = 0;  // whole lines after sentOffset
    // Set while a batch is under way; Flush starts nothing new until Tick has cleared it.
    std::shared_ptr<WebRequest> upload;
    uint64_t uploadingEnd = 0;  // the offset after the batch under way
    size_t uploadingLines = 0;
    // Unscaled time at which the last batch started. Setting it to minus the interval makes the
    // next one due at once: with 30 seconds, now - (-30) is at least 30 from the very start.
    double lastUpload = 0;
    int hookId = 0;
    bool configured = false;
};

ServiceState& S() {
    // Allocated once and never deleted, so it can still be used while other statics are being
    // destroyed.
    static ServiceState* state = new ServiceState;
    return *state;
}

std::string EventsPath() {
    const auto& o = S().options;
    return o.eventsFile.empty() ? DataFolder::Path() + "/analytics.jsonl" : o.eventsFile;
}

std::string CursorPath() { return EventsPath() + ".sent"; }

uint64_t ReadCursor() {
    std::ifstream in(CursorPath());
    uint64_t offset = 0;
    // A missing or unreadable cursor means nothing is known to be sent, so the upload starts at
    // the beginning of the file.
    if (!(in >> offset)) return 0;
    return offset;
}

// Written to a side file and renamed over the cursor, so a kill leaves the old or the new one.
void WriteCursor(uint64_t offset) {
    const std::string path = CursorPath();
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << offset << "\n";
        out.flush();
        if (!out) {
            Log::Write("ANALYTICS", "cannot keep the upload position in " + path);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) Log::Write("ANALYTICS", "cannot keep the upload position in " + path + ": " + ec.message());
}

// Reads whole lines from `offset`, at most `maxLines`; `end` is the offset after the last.
std::vector<std::string> ReadLines(uint64_t offset, size_t maxLines, uint64_t& end) {
    std::vector<std::string> lines;
    end = offset;
    std::ifstream in(EventsPath(), std::ios::binary);
    if (!in) return lines;
    in.seekg(std::streamoff(offset));
    std::string line;
    while (lines.size() < maxLines && std::getline(in, line)) {
        // getline reaches the end of the file only when the last line has no newline. Such a line
        // is left out and end stays before it, so it can be read once complete.
        if (in.eof()) break;  // a line without its end is not whole yet
        // The 1 is the newline that getline removes. From offset 0, lines of 10 and 20 characters
        // move end to 11 and then 32. Empty lines move it too, though they are not returned.
        end += line.size() + 1;
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// A line cut short by a kill would run into the next event: the file ends at its last whole line.
void DropUnfinishedLine() {
    const std::string path = EventsPath();
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) return;
    // Finds the offset just after the last newline. For "a\nb\nc" the size is 5 and lastEnd is 4,
    // so the file is cut to 4 bytes; with no newline at all it is cut to 0.
    std::ifstream in(path, std::ios::binary);
    uint64_t lastEnd = 0;
    uint64_t at = 0;
    for (char c; in.get(c);) {
        ++at;
        if (c == '\n') lastEnd = at;
    }
    in.close();
    if (lastEnd == size) return;
    std::filesystem::resize_file(path, lastEnd, ec);
    Log::Write("ANALYTICS", "dropped an unfinished event line at the end of " + path);
}

size_t CountPending(uint64_t offset) {
    uint64_t end = 0;
    return ReadLines(offset, SIZE_MAX, end).size();
}

class Check final : public AnalyticsService::DependencyCheck {
public:
    explicit Check(std::string path) {
        // The path is worked out by the caller, so the worker never reads the options. Opening for
        // append creates a missing file and leaves existing events untouched.
        _worker = std::thread([this, path = std::move(path)] {
            std::FILE* f = std::fopen(path.c_str(), "a");
            const Status result = f ? Status::AVAILABLE : Status::UNAVAILABLE_STORAGE;
            if (f) std::fclose(f);
            _result.store(result);
            S().status.store(result);
            // Stored last, so whoever sees IsDone() return true also finds the final result.
            _done.store(true);
        });
    }
    ~Check() override {
        // The worker uses this object's members, so it has to finish first. Releasing the last
        // reference to a check therefore waits for it.
        if (_worker.joinable()) _worker.join();
    }
    bool IsDone() const override { return _done.load(); }
    Status Result() const override { return _result.load(); }

private:
    std::atomic<bool> _done{false};
    std::atomic<Status> _result{Status::UNAVAILABLE_OTHER};
    std::thread _worker;
};

void Record(nlohmann::json event) {
    ServiceState& s = S();
    if (s.status.load() != Status::AVAILABLE) return;
    event["time"] = DateTime::UtcNow().ToString();
    // dump() escapes newlines inside strings, so an event always takes exactly one line, which the
    // reading side depends on.
    const std::string line = event.dump() + "\n";
    if (!s.file) s.file = std::fopen(EventsPath().c_str(), "a");
    if (!s.file) {
        Log::Write("ANALYTICS", "cannot open " + EventsPath() + "; the event is lost");
        return;
    }
    // One write and one flush per event: a kill loses at most the line being written.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        Log::Write("ANALYTICS", "cannot write to " + EventsPath());
        return;
    }
    // Without a collector the event stays in the file and the pending count stays at 0, so Tick
    // has nothing to send.
    if (s.options.collectorAddress.empty()) return;
    ++s.pending;
    if (s.pending >= s.options.uploadBatch) AnalyticsService::Flush();
}

void Tick() {
    ServiceState& s = S();
    if (s.upload && s.upload->IsDone()) {
        if (s.upload->Succeeded()) {
            s.sentOffset = s.uploadingEnd;
            // Events recorded during the upload remain pending: 57 pending less a batch of 50
            // leaves 7. The min keeps the unsigned count from wrapping below zero.
            s.pending -= std::min(s.pending, s.uploadingLines);
            WriteCursor(s.sentOffset);
            // More waiting: the next batch goes at once.
            s.lastUpload = -s.options.uploadEverySeconds;
        } else {
            Log::Write("ANALYTICS", "upload failed, will retry: " + s.upload->Error());
        }
        // Cleared after success and failure alike. After a failure the offset is unchanged, so the
        // next Flush reads from the same place, either on schedule or when a new event finds a
        // full batch pending.
        s.upload.reset();
        s.uploadingLines = 0;
    }
    if (s.pending > 0 && Time::UnscaledTimeSinceStart() - s.lastUpload >= s.options.uploadEverySeconds) {
        AnalyticsService::Flush();
    }
}

}  // namespace

const char* AnalyticsService::StatusName(DependencyStatus status) {
    switch (status) {
        case Status::AVAILABLE: return "AVAILABLE";
        case Status::UNAVAILABLE_STORAGE: return "UNAVAILABLE_STORAGE";
        case Status::UNAVAILABLE_OTHER: return "UNAVAILABLE_OTHER";
    }
    return "UNAVAILABLE_OTHER";
}

void AnalyticsService::Configure(const Options& options) {
    // Closes the file and clears earlier state before the file may be shortened below. It also
    // resets the status, so the dependency check has to be run after Configure for events to be
    // kept.
    Shutdown();
    ServiceState& s = S();
    s.options = options;
    if (!s.options.collectorAddress.empty() && !Url::IsAllowedServerAddress(s.options.collectorAddress)) {
        Log::Write("ANALYTICS", "refused collector address " + s.options.collectorAddress);
        // An empty address turns uploading off, while recording to disk goes on.
        s.options.collectorAddress.clear();
    }
    s.lastUpload = Time::UnscaledTimeSinceStart();
    if (!s.options.collectorAddress.empty()) {
        // Comes before the size is taken and the lines are counted, so both describe the shortened
        // file.
        DropUnfinishedLine();
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(EventsPath(), ec);
        s.sentOffset = ReadCursor();
        // A cursor past the file (the file was cleared): start from its beginning.
        if (ec || s.sentOffset > size) s.sentOffset = 0;
        s.pending = CountPending(s.sentOffset);
        // Events left by an earlier run go out without waiting for the schedule.
        if (s.pending > 0) s.lastUpload = -s.options.uploadEverySeconds;
    }
    s.hookId = FrameLoop::AddHook(FramePhase::PLATFORM_EVENTS, [] { Tick(); });
    s.configured = true;
}

bool AnalyticsService::IsConfigured() { return S().configured; }

void AnalyticsService::Shutdown() {
    ServiceState& s = S();
    if (s.hookId) FrameLoop::RemoveHook(s.hookId);
    s.hookId = 0;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.pending = 0;
    s.sentOffset = 0;
    // Lets go of a batch under way without moving the saved cursor, so the next Configure finds
    // those events still unsent.
    s.upload.reset();
    s.uploadingLines = 0;
    s.status.store(Status::UNAVAILABLE_OTHER);
    s.options = Options{};
    s.configured = false;
}

std::shared_ptr<AnalyticsService::DependencyCheck> AnalyticsService::CheckAndFixDependenciesAsync() {
    return std::make_shared<Check>(EventsPath());
}

AnalyticsService::DependencyStatus AnalyticsService::Status() { return S().status.load(); }

void AnalyticsService::LogEvent(std::string_view name) { Record({{"name", name}}); }

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Record({{"name", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, int32_t value) {
    // The number stays a number in the JSON: 3 is written as 3, where the text overload would
    // write "3".
    Record({{"name", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, double value) {
    Record({{"name", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsService::Flush() {
    ServiceState& s = S();
    if (s.upload || s.pending == 0 || s.options.collectorAddress.empty()) return;
    uint64_t end = 0;
    const std::vector<std::string> lines = ReadLines(s.sentOffset, s.options.uploadBatch, end);
    // Taken when the batch starts, so the retry interval also counts from here and not from the
    // failure.
    s.lastUpload = Time::UnscaledTimeSinceStart();
    // The count says events are waiting but the file holds no whole line past the offset. Clearing
    // the count stops Tick from trying again on every interval.
    if (lines.empty()) {
        s.pending = 0;
        return;
    }
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    s.uploadingEnd = end;
    s.uploadingLines = lines.size();
    WebClient& web = s.options.web ? *s.options.web : Runtime::Web();
    s.upload = web.Post(s.options.collectorAddress, std::move(body), "application/x-ndjson");
}

size_t AnalyticsService::PendingUploads() { return S().pending; }

}  // namespace stage
