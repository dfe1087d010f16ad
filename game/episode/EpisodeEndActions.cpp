/*
 * Offers small services around an episode: names for the current one, package events, the player's
 * trail and opening the market on its coins page. The methods keep no state of their own; they
 * look up the flow, dialogs and market at each call and pass the rest to the logger and the trail.
 */
#include "game/episode/EpisodeEndActions.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "game/analytics/EventsLogger.h"
#include "game/analytics/PlayersTrail.h"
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

// Chapter 3, episode 7 becomes "ch_3_ep_7" with the separator "_" and "ch_3ep_7" with an empty
// one. Without a scene flow both numbers are 0.
std::string EpisodeNameWith(const char* separator) {
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    const int chapter = flow ? flow->GetChapterNumber() : 0;
    const int episode = flow ? flow->GetEpisodeNumber() : 0;
    return "ch_" + stage::NumberFormat::ToDecimal(chapter) + separator + "ep_" +
           stage::NumberFormat::ToDecimal(episode);
}

}  // namespace

std::string EpisodeEndActions::EpisodeName() { return EpisodeNameWith("_"); }

std::string EpisodeEndActions::EpisodeNameWithoutSeparator() { return EpisodeNameWith(""); }

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter,
                                        const std::string& value) {
    EventsLogger::LogPackageEvent(name, parameter, value);
}

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter, int value) {
    EventsLogger::LogPackageEvent(name, parameter, int32_t(value));
}

void EpisodeEndActions::LogPackageEvent(const std::string& name, const std::string& parameter, double value) {
    // Narrowing to float keeps about seven significant digits: 16777217.0 is logged as 16777216.
    EventsLogger::LogPackageEvent(name, parameter, float(value));
}

void EpisodeEndActions::AppendToTrail(const std::string& token) { PlayersTrail::Append(token); }

void EpisodeEndActions::OpenMarketInCoinsTab() {
    DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    if (!dialogs) {
        stage::Log::Write("MARKET", "no dialog manager in the scene; the market is not opened");
        return;
    }
    dialogs->ShowMarketDialog(true, true);
    // The search comes after the dialog is shown, so a market that appears with it can be found.
    // If none is found, the dialog stays open on whatever page it shows.
    IMarketCoinsTab* market = stage::World::FindObjectOfType<IMarketCoinsTab>();
    if (!market) {
        stage::Log::Write("MARKET", "the scene has no market; the coins page is not shown");
        return;
    }
    market->OpenDialogInCoinsTab();
}

}  // namespace hog
