#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"

namespace stage {

class WebClient;

// Our analytics service: it becomes ready after an asynchronous check that it can keep events,
// then records each event as one JSON line in the data folder (flushed as it is written) and,
// when a collector address is set, uploads them in batches in the background. The events file
// is the upload queue: the position up to which the collector has taken them is kept beside it,
// so events survive a kill and a collector that is away, slow or failing loses none (they wait
// on disk, not in memory). Dropping events until the service is ready is the game's own rule,
// not this layer's.
class AnalyticsService {
public:
    enum class DependencyStatus { AVAILABLE, UNAVAILABLE_STORAGE, UNAVAILABLE_OTHER };
    static const char* StatusName(DependencyStatus status);

    // The asynchronous check; once done, Result() holds the status.
    class DependencyCheck : public AsyncOperation {
    public:
        virtual DependencyStatus Result() const = 0;
    };

    struct Options {
        std::string eventsFile;        // empty: analytics.jsonl in the data folder
        std::string collectorAddress;  // empty: no upload
        WebClient* web = nullptr;      // for uploads; the runtime's client when null
        double uploadEverySeconds = 30;
        size_t uploadBatch = 50;
    };
    // Sets the service up (from the game's start-up); uploads then run from the frame loop.
    static void Configure(const Options& options);
    static void Shutdown();
    static bool IsConfigured();

    static std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync();
    static DependencyStatus Status();
    static bool IsReady() { return Status() == DependencyStatus::AVAILABLE; }

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    static void LogEvent(std::string_view name, std::string_view parameter, int32_t value);
    static void LogEvent(std::string_view name, std::string_view parameter, double value);

    // Starts an upload of what is pending now (also done on its own schedule).
    static void Flush();
    // Events recorded and not yet taken by the collector.
    static size_t PendingUploads();
};

}  // namespace stage
