#include "game/episode/EpisodeEndActions.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AnalyticsService.h"
#include "engine/text/NumberFormat.h"
#include "game/episode/IMarketCoinsTab.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/DialogsController.h"

namespace hog {

namespace {

std::string EpisodeNameWith(const char* separator) {
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    const int chapter = flow ? flow->GetChapterNumber() : 0;
    const int episode = flow ? flow->GetEpisodeNumber() : 0;
    return "ch_" + stage::NumberFormat::ToDecimal(chapter) + separator + "ep_" +
           stage::NumberFormat::ToDecimal(episode);
}

// Every event carries the player's language in front of its name.
std::string WithLanguage(const std::string& name) {
    return ProgressManager::instance ? ProgressManager::GetLanguage() + "_" + name : name;
}

// The current package's prefix and the language code in front of the event's name.
std::string PackageEventName(const std::string& name) {
    const PackageInfo* package = PackagesController::Current();
    return WithLanguage(package ? package->GetPrefPrefix() + name : name);
}

}  // namespace

std::string EpisodeEndActions::EpisodeName() { return EpisodeNameWith("_"); }

std::string EpisodeEndActions::EpisodeNameWithoutSeparator() { return EpisodeNameWith(""); }

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter,
                                        const std::string& value) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(PackageEventName(name), parameter, value);
}

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter, int value) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(PackageEventName(name), parameter, int32_t(value));
}

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter, double value) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(PackageEventName(name), parameter, value);
}

void EpisodeEndActions::LogEvent(const std::string& name) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(WithLanguage(name));
}

void EpisodeEndActions::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(WithLanguage(name), parameter, value);
}

void EpisodeEndActions::LogEvent(const std::string& name, const std::string& parameter, double value) {
    if (!stage::AnalyticsService::IsReady()) return;
    stage::AnalyticsService::LogEvent(WithLanguage(name), parameter, value);
}

void EpisodeEndActions::AppendToTrail(const std::string& token) {
    if (!GamePreferences::IsOpen()) {
        stage::Log::Write("TRAIL", "no preference store; '" + token + "' is not kept");
        return;
    }
    const std::string trail = GamePreferences::Get(PrefKeys::PLAYER_HISTORY) + token;
    GamePreferences::Set(PrefKeys::PLAYER_HISTORY, trail);
    if (trail.size() < TRAIL_SEND_LENGTH) return;
    if (stage::AnalyticsService::IsReady()) {
        stage::AnalyticsService::LogEvent(WithLanguage("players_trail"), "trail",
                                          trail.substr(0, TRAIL_SENT_CHARACTERS));
    }
    GamePreferences::Set(PrefKeys::PLAYER_HISTORY, std::string());
}

void EpisodeEndActions::OpenMarketInCoinsTab() {
    DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    if (!dialogs) {
        stage::Log::Write("MARKET", "no dialog manager in the scene; the market is not opened");
        return;
    }
    dialogs->ShowMarketDialog(true, true);
    IMarketCoinsTab* market = stage::World::FindObjectOfType<IMarketCoinsTab>();
    if (!market) {
        stage::Log::Write("MARKET", "the scene has no market; the coins page is not shown");
        return;
    }
    market->OpenDialogInCoinsTab();
}

}  // namespace hog
