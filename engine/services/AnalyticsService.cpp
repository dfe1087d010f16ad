#include "engine/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <deque>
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
    std::atomic<Status> status{Status::UNAVAILABLE_OTHER};
    std::FILE* file = nullptr;
    std::deque<std::string> pending;  // JSON lines waiting for upload
    std::shared_ptr<WebRequest> upload;
    size_t uploading = 0;  // lines in the upload under way
    double lastUpload = 0;
    int hookId = 0;
    bool configured = false;
};

ServiceState& S() {
    static ServiceState* state = new ServiceState;
    return *state;
}

std::string EventsPath() {
    const auto& o = S().options;
    return o.eventsFile.empty() ? DataFolder::Path() + "/analytics.jsonl" : o.eventsFile;
}

class Check final : public AnalyticsService::DependencyCheck {
public:
    explicit Check(std::string path) {
        _worker = std::thread([this, path = std::move(path)] {
            std::FILE* f = std::fopen(path.c_str(), "a");
            const Status result = f ? Status::AVAILABLE : Status::UNAVAILABLE_STORAGE;
            if (f) std::fclose(f);
            _result.store(result);
            S().status.store(result);
            _done.store(true);
        });
    }
    ~Check() override {
        if (_worker.joinable()) _worker.join();
    }
    bool IsDone() const override { return _done.load(); }
    Status Result() const override { return _result.load(); }

private:
    std::atomic<bool> _done{false};
    std::atomic<Status> _result{Status::UNAVAILABLE_OTHER};
    std::thread _worker;
};

void Tick();

void Record(nlohmann::json event) {
    ServiceState& s = S();
    if (s.status.load() != Status::AVAILABLE) return;
    event["time"] = DateTime::UtcNow().ToString();
    const std::string line = event.dump();
    if (!s.file) s.file = std::fopen(EventsPath().c_str(), "a");
    if (s.file) {
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (!s.options.collectorAddress.empty()) {
        s.pending.push_back(line);
        // A collector that stays away must not eat memory: the oldest events go first.
        while (s.pending.size() > s.options.maxPending) {
            s.pending.pop_front();
            if (s.uploading > 0) --s.uploading;
        }
        if (s.pending.size() >= s.options.uploadBatch) AnalyticsService::Flush();
    }
}

void Tick() {
    ServiceState& s = S();
    if (s.upload && s.upload->IsDone()) {
        if (s.upload->Succeeded()) {
            for (size_t i = 0; i < s.uploading && !s.pending.empty(); ++i) s.pending.pop_front();
        } else {
            Log::Write("ANALYTICS", "upload failed, will retry: " + s.upload->Error());
        }
        s.upload.reset();
        s.uploading = 0;
    }
    if (!s.pending.empty() && Time::UnscaledTimeSinceStart() - s.lastUpload >= s.options.uploadEverySeconds) {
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
    Shutdown();
    ServiceState& s = S();
    s.options = options;
    if (!s.options.collectorAddress.empty() && !Url::IsAllowedServerAddress(s.options.collectorAddress)) {
        Log::Write("ANALYTICS", "refused collector address " + s.options.collectorAddress);
        s.options.collectorAddress.clear();
    }
    s.lastUpload = Time::UnscaledTimeSinceStart();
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
    s.pending.clear();
    s.upload.reset();
    s.uploading = 0;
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
    Record({{"name", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, double value) {
    Record({{"name", name}, {"parameter", parameter}, {"value", value}});
}

void AnalyticsService::Flush() {
    ServiceState& s = S();
    if (s.upload || s.pending.empty() || s.options.collectorAddress.empty()) return;
    std::string body;
    s.uploading = std::min(s.pending.size(), s.options.uploadBatch);
    for (size_t i = 0; i < s.uploading; ++i) body += s.pending[i] + "\n";
    WebClient& web = s.options.web ? *s.options.web : Runtime::Web();
    s.upload = web.Post(s.options.collectorAddress, std::move(body), "application/x-ndjson");
    s.lastUpload = Time::UnscaledTimeSinceStart();
}

size_t AnalyticsService::PendingUploads() { return S().pending.size(); }

}  // namespace stage
