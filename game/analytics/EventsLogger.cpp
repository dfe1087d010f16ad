/*
 * Builds event names and passes events to the analytics service, if it is ready. The package
 * variants add the package prefix first and then call LogEvent, which adds the language through
 * SentName, so the language always comes outermost. The readiness flag lives in Constants and is
 * read anew for each event.
 */
#include "game/analytics/EventsLogger.h"

#include "engine/services/AnalyticsService.h"
#include "engine/text/NumberFormat.h"
#include "game/analytics/Constants.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"

namespace hog {

bool EventsLogger::CanUseAnalytics() { return Constants::sCanUseAnalytics; }

std::string EventsLogger::SentName(const std::string& name) {
    // The language is read at each call, so a change of language moves later events to the other
    // stream.
    return ProgressManager::instance ? ProgressManager::GetLanguage() + "_" + name : name;
}

std::string EventsLogger::PackageName(const std::string& name) {
    const PackageInfo* package = PackagesController::Current();
    return package ? package->GetPrefPrefix() + name : name;
}

std::string EventsLogger::EpisodeName(int chapter, int episode) {
    return "ch_" + stage::NumberFormat::ToDecimal(chapter) + "_ep_" + stage::NumberFormat::ToDecimal(episode);
}

std::string EventsLogger::CurrentEpisodeName() {
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    // Without a scene flow the result is "ch_0_ep_0", not an empty string.
    return EpisodeName(flow ? flow->GetChapterNumber() : 0, flow ? flow->GetEpisodeNumber() : 0);
}

std::string EventsLogger::WithUnderscores(std::string text) {
    for (char& c : text) {
        // Only the space character is replaced; tabs and line breaks stay.
        if (c == ' ') c = '_';
    }
    return text;
}

void EventsLogger::LogEvent(const std::string& name) {
    if (!CanUseAnalytics()) return;
    stage::AnalyticsService::LogEvent(SentName(name));
}

void EventsLogger::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (!CanUseAnalytics()) return;
    stage::AnalyticsService::LogEvent(SentName(name), parameter, std::string_view(value));
}

void EventsLogger::LogEvent(const std::string& name, const std::string& parameter, int32_t value) {
    if (!CanUseAnalytics()) return;
    stage::AnalyticsService::LogEvent(SentName(name), parameter, value);
}

void EventsLogger::LogEvent(const std::string& name, const std::string& parameter, float value) {
    if (!CanUseAnalytics()) return;
    // A double from the header's overload has already been narrowed to float, so 0.1 is sent as
    // about 0.1000000015.
    stage::AnalyticsService::LogEvent(SentName(name), parameter, double(value));
}

void EventsLogger::LogPackageEvent(const std::string& name) { LogEvent(PackageName(name)); }

void EventsLogger::LogPackageEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    LogEvent(PackageName(name), parameter, value);
}

void EventsLogger::LogPackageEvent(const std::string& name, const std::string& parameter, int32_t value) {
    LogEvent(PackageName(name), parameter, value);
}

void EventsLogger::LogPackageEvent(const std::string& name, const std::string& parameter, float value) {
    LogEvent(PackageName(name), parameter, value);
}

}  // namespace hog
