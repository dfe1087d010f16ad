/*
 * Starts analytics once per run and opens the gate that EventsLogger checks. Awake claims the
 * single instance and configures the service, then Start launches the dependency check as a
 * routine. The answer is kept in dependencyStatus, and only AVAILABLE sets the shared flag.
 */
#include "game/analytics/RemoteConfig.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/analytics/Constants.h"

namespace hog {

void RemoteConfig::Describe(stage::Schema<RemoteConfig>&) {}

void RemoteConfig::Awake() {
    // A second instance leaves here, before it is marked to survive scene changes or touches the
    // service.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
    // The game's start-up sets the service up from the build settings; a test may have done so.
    if (!stage::AnalyticsService::IsConfigured()) {
        stage::AnalyticsService::Options options;
        options.collectorAddress = stage::Settings::GetString("analyticsCollectorAddress");
        stage::AnalyticsService::Configure(options);
    }
}

void RemoteConfig::Start() {
    // Repeats the check of Awake, whose early return does not by itself keep Start from running.
    if (Instance.Get() != this) return;
    StartRoutine(CheckDependencies());
}

stage::Routine RemoteConfig::CheckDependencies() {
    // The flag is static and outlives this component, so a later instance does not ask again.
    if (Constants::sCanUseAnalytics) co_return;
    std::shared_ptr<stage::AnalyticsService::DependencyCheck> check =
        stage::AnalyticsService::CheckAndFixDependenciesAsync();
    co_await check;
    dependencyStatus = check->Result();
    if (dependencyStatus == stage::AnalyticsService::DependencyStatus::AVAILABLE) {
        Constants::sCanUseAnalytics = true;
    } else {
        stage::Log::Write("ANALYTICS", std::string("Could not resolve all analytics dependencies: ") +
                                           stage::AnalyticsService::StatusName(dependencyStatus));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RemoteConfig, "RemoteConfig")
