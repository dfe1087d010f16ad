/*
 * Moves the game between scenes behind the loading screen and keeps the current chapter, its
 * reached episode count and a queue of actions for the packages screen. SetCurrChapterNumber picks
 * a chapter and starts the gameplay scene; EpisodeCompleted advances and saves the count and may
 * queue an action; SetStatesToChapeters replays the queue and empties it. Loading the gameplay
 * scene empties it too, so actions must be replayed before the next episode starts. Screens,
 * dialogs and content loaders are found through interfaces when needed, and the flow carries on
 * without a missing one.
 */
#include "game/flow/LevelLoaderManager.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/NumberFormat.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/IChaptersGenerator.h"
#include "game/flow/IContentLoaderState.h"
#include "game/flow/IContentPrefetcher.h"
#include "game/flow/IDialogsManager.h"
#include "game/flow/ILoadingScreen.h"
#include "game/flow/IMainMenu.h"
#include "game/flow/IPackagesScreen.h"
#include "game/flow/ISeasonalChapterItem.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"

namespace hog {

namespace {

// Chapter 0 is short: its cap and its unlock point are both 2, so the step that finishes it also
// opens chapter 1. Elsewhere the count runs to 8 and reaching 5 opens the next chapter.
constexpr int FIRST_CHAPTER_EPISODES = 2;
constexpr int CHAPTER_EPISODES = 8;
constexpr int CHAPTER_UNLOCK_EPISODE = 5;
// The last chapter of part two completes with any one of its episodes.
constexpr int PART_2_FINAL_CHAPTER = 17;
// Chapters whose reaching of the unlock episode is reported with the days since the first start.
constexpr int DAYS_REPORT_CHAPTERS[] = {4, 7, 11, 15, 19, 23};

// Checks are keyed by scene name and shared by the whole program. The static local lets one be
// registered before any manager exists.
std::map<std::string, LevelLoaderManager::ReadyCheck>& ReadyChecks() {
    static std::map<std::string, LevelLoaderManager::ReadyCheck> sChecks;
    return sChecks;
}

// Gives null when the world holds no such object, so every caller tests the result. Objects come
// and go with scenes, which is why results are not kept as raw pointers across waits.
template <class T>
T* Find() {
    return stage::World::FindObjectOfType<T>();
}

// The prefetcher fetches the chapter after the one it is given, so passing 4 asks for the content
// of chapter 5.
void Prefetch(PackageType packType, int chapterNumber) {
    if (IContentPrefetcher* prefetcher = Find<IContentPrefetcher>()) {
        prefetcher->LoadNecessaryContent(packType, chapterNumber);
    } else {
        stage::Log::Write("FLOW", "no content prefetcher; chapter content is not fetched ahead");
    }
}

}  // namespace

void LevelLoaderManager::Describe(stage::Schema<LevelLoaderManager>& s) {
    s.State("ChapterNumber", &LevelLoaderManager::ChapterNumber);
    s.State("EpisodeNumber", &LevelLoaderManager::EpisodeNumber);
    s.State("LastActions", &LevelLoaderManager::LastActions);
    s.State("needToUnlockNewChapter", &LevelLoaderManager::needToUnlockNewChapter);
    s.State("episodeCompleted", &LevelLoaderManager::episodeCompleted);
    s.Method("LoadPackagesScreen", &LevelLoaderManager::LoadPackagesScreen);
    s.Method("LoadMetaGameScreen", &LevelLoaderManager::LoadMetaGameScreen);
    s.Method("ShowMetaLoadingScreen", &LevelLoaderManager::ShowMetaLoadingScreen);
}

void LevelLoaderManager::Awake() {
    // A duplicate stops here, before it can reset the state or add a second scene listener.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
    // The chapter comes first because the episode count is looked up for it.
    ChapterNumber = ProgressManager::GetLastPlayedChapterNumber();
    EpisodeNumber = ProgressManager::GetReachedEpisodeNumber(ChapterNumber);
    LastActions = {};
    // The listener holds a Ref instead of a bare this, so a call arriving after the manager is
    // gone does nothing.
    stage::Ref<LevelLoaderManager> self(this);
    _sceneListener = stage::SceneManager::AddSceneLoadedListener([self](const std::string& sceneName) {
        if (LevelLoaderManager* manager = self.Get()) manager->OnSceneLoaded(sceneName);
    });
}

// A handle of 0 means no listener was added, as with a duplicate that left Awake early.
void LevelLoaderManager::OnDestroy() {
    if (_sceneListener) stage::SceneManager::RemoveSceneLoadedListener(_sceneListener);
    _sceneListener = 0;
}

// Both numbers are set and the choice is saved before the load starts. The episode count comes
// from this package's saved progress, so a chapter left at 3 resumes at 3.
void LevelLoaderManager::SetCurrChapterNumber(const PackageInfo* package, int chapterNumber) {
    ChapterNumber = chapterNumber;
    ProgressManager::SetLastPlayedChapterNumber(chapterNumber, package);
    EpisodeNumber = ProgressManager::GetReachedEpisodeNumber(chapterNumber, package);
    LoadScene(GAMEPLAY_SCENE_NAME, false);
}

// With same set no scene is loaded: the loading screen only covers the wait until the scene named
// is ready.
void LevelLoaderManager::LoadScene(const std::string& sceneName, bool same) {
    StartRoutine(LoadingRoutine(sceneName, same));
}

void LevelLoaderManager::SetReadyCheck(const std::string& sceneName, ReadyCheck check) {
    // An empty check removes the entry instead of being stored, because IsSceneReady calls
    // whatever it finds.
    if (check) {
        ReadyChecks()[sceneName] = std::move(check);
    } else {
        ReadyChecks().erase(sceneName);
    }
}

// A scene without a registered check counts as ready as soon as it is loaded.
bool LevelLoaderManager::IsSceneReady(const std::string& sceneName) {
    const auto found = ReadyChecks().find(sceneName);
    return found == ReadyChecks().end() || found->second();
}

// Runs across many frames: show the screen, load the scene, fill the bar, wait for readiness, hide
// the screen. The name is taken by value because the caller's string may be gone when the routine
// resumes.
stage::Routine LevelLoaderManager::LoadingRoutine(std::string sceneName, bool same) {
    // The screen found now covers the whole change; it survives the load itself.
    stage::Ref<ILoadingScreen> screen(Find<ILoadingScreen>());
    if (ILoadingScreen* s = screen.Get()) {
        s->ActivateLoadingScene(sceneName);
    } else {
        stage::Log::Write("FLOW", "no loading screen for " + sceneName);
    }

    if (!same) {
        std::shared_ptr<stage::SceneLoad> load = stage::SceneManager::LoadSceneAsync(sceneName);
        while (!load->IsDone()) {
            // The screen is fetched from its Ref after each wait, since it may have been destroyed
            // meanwhile.
            if (ILoadingScreen* s = screen.Get()) s->SetFillPercent(load->Progress());
            co_await stage::Wait(PROGRESS_POLL_SECONDS);
        }
        if (!load->Succeeded()) {
            // The current scene stays; a screen left up over it would never come down.
            stage::Log::Write("FLOW", "scene " + sceneName + " did not load; the loading screen is taken down");
            if (ILoadingScreen* s = screen.Get()) s->DisableLoadingScene();
            co_return;
        }
        // The polling loop can end without having reported full progress, so the bar is filled
        // explicitly and held for a moment.
        if (ILoadingScreen* s = screen.Get()) s->SetFillPercent(1);
        co_await stage::Wait(FULL_BAR_HOLD_SECONDS);
    }

    // A loaded scene may still lack its content. If a load from the device cache has happened in
    // this run, the ordinary view stays up while the loader works; otherwise the screen switches
    // to its download view. There is no time limit: a check that stays false keeps the screen up.
    while (!IsSceneReady(sceneName)) {
        IContentLoaderState* loader = Find<IContentLoaderState>();
        if (loader && loader->IsLoadedLocally()) {
            // The loader is looked up again on each test, and a vanished one ends the wait instead
            // of stalling it.
            co_await stage::Until([] {
                IContentLoaderState* l = Find<IContentLoaderState>();
                return !l || !l->IsDownloading();
            });
            // Lets a frame pass before the check is asked again, even when no download was
            // running.
            co_await stage::NextFrame();
        } else {
            // Called on every pass through this branch, so once a frame, not once per scene
            // change.
            if (ILoadingScreen* s = screen.Get()) s->ActivateDownloadingPart();
            co_await stage::NextFrame();
        }
    }
    if (ILoadingScreen* s = screen.Get()) s->DisableLoadingScene();
}

// Called by the scene manager, separately from LoadingRoutine. The packages scene keeps
// LastActions, because SetStatesToChapeters still has to replay them.
void LevelLoaderManager::OnSceneLoaded(const std::string& sceneName) {
    stage::Log::Write("FLOW", "scene loaded: " + sceneName);
    if (sceneName == PACKAGES_SCENE_NAME) {
        if (IMainMenu* menu = Find<IMainMenu>()) {
            menu->SetStates();
        } else {
            stage::Log::Write("FLOW", "no main menu in " + sceneName);
        }
    } else if (sceneName == GAMEPLAY_SCENE_NAME) {
        LastActions = {};
    }
}

// Counts one finished episode for the current chapter. In a normal chapter 4 becomes 5 and opens
// the next chapter, 7 becomes 8 and queues the gift, and other steps only make sure the next
// chapter's content is on its way.
void LevelLoaderManager::EpisodeCompleted() {
    PackageInfo* package = PackagesController::Current();
    // Without a current package the rules of PART_1 apply.
    const PackageType packType = package ? package->GetPackageType() : PackageType::PART_1;
    const int chapter = ChapterNumber;
    const bool finalChapter = packType == PackageType::PART_2 && chapter == PART_2_FINAL_CHAPTER;
    const int cap = chapter == 0 ? FIRST_CHAPTER_EPISODES : CHAPTER_EPISODES;
    const int unlockEpisode = chapter == 0 ? FIRST_CHAPTER_EPISODES : CHAPTER_UNLOCK_EPISODE;

    // At the cap, as when a finished chapter is played again, nothing is unlocked, queued or
    // fetched.
    const bool advanced = EpisodeNumber < cap;
    if (advanced) {
        episodeCompleted = true;
        EpisodeNumber += 1;
        // From 0 the count jumps straight to 8, past 5, so this chapter never takes the unlock
        // branch below.
        if (finalChapter) EpisodeNumber = CHAPTER_EPISODES;

        if (EpisodeNumber == unlockEpisode) {
            // Finishing episode 5 of chapter 4 records chapter 5 as reached and fetches the
            // content of chapter 6. CHRISTMAS records the reached chapter but raises no unlock
            // flag and fetches nothing.
            ProgressManager::SetReachedChapterNumber(chapter + 1, package);
            needToUnlockNewChapter = packType != PackageType::CHRISTMAS;
            if (packType != PackageType::CHRISTMAS) Prefetch(packType, chapter + 1);
        } else if (EpisodeNumber == CHAPTER_EPISODES && !finalChapter) {
            // Chapter 0 never gets here, as its count stops at 2.
            AddAction(PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT);
        } else {
            IContentLoaderState* loader = Find<IContentLoaderState>();
            // The chapter tested is the one after the current, which is also what
            // Prefetch(packType, chapter) fetches. A missing loader counts as content not on the
            // device.
            if (!loader || !loader->FileExists(PackageTypeName(packType), chapter + 1)) {
                stage::Log::Write("FLOW", "content of chapter " + std::to_string(chapter + 1) +
                                              " is not on the device; fetching it ahead");
                Prefetch(packType, chapter);
            }
        }
    }

    // Runs even when nothing advanced; it then writes the same count again.
    ProgressManager::SetReachedEpisodeNumber(ChapterNumber, EpisodeNumber, package);

    const bool reportedChapter =
        std::find(std::begin(DAYS_REPORT_CHAPTERS), std::end(DAYS_REPORT_CHAPTERS), chapter) !=
        std::end(DAYS_REPORT_CHAPTERS);
    // True just for the step that reaches 5: chapter 7 reports on 4 to 5 and not on 5 to 6. The
    // package is required because its prefix goes into the event name.
    if (advanced && reportedChapter && EpisodeNumber == CHAPTER_UNLOCK_EPISODE && package) {
        LogDaysToPass(*package, chapter);
    }
}

// Reports the days since the first start, under a name such as the package's prefix followed by
// "days_to_pass_chapters_7". If no first start was saved it returns silently.
void LevelLoaderManager::LogDaysToPass(const PackageInfo& package, int chapterNumber) const {
    const std::optional<std::string> firstOpen = GamePreferences::Get(PrefKeys::FIRST_OPEN_DATE);
    if (!firstOpen) return;
    const std::optional<stage::DateTime> firstOpenDate = stage::DateTime::TryParseBinary(*firstOpen);
    if (!firstOpenDate) {
        // A damaged date costs only this report, never the episode's progress.
        stage::Log::Write("FLOW", "first start date is unreadable; days to pass not reported");
        return;
    }
    const int days = (stage::DateTime::Now() - *firstOpenDate).Days();
    EventsLogger::LogEvent(
        package.GetPrefPrefix() + "days_to_pass_chapters_" + stage::NumberFormat::ToDecimal(chapterNumber),
        "average_time", static_cast<int32_t>(days));
}

// The cards are generated before the replay, because the queued animations play on them.
void LevelLoaderManager::SetStatesToChapeters(bool needToGeneratePackages) {
    const std::vector<IChaptersGenerator*> generators = stage::World::FindObjectsOfType<IChaptersGenerator>();
    if (needToGeneratePackages) {
        for (IChaptersGenerator* generator : generators) generator->GenerateChapters();
    }
    // Only the first list found is animated, though all of them are generated. The Ref guards
    // against a replay destroying it.
    const stage::Ref<IChaptersGenerator> first(generators.empty() ? nullptr : generators.front());
    // Replays may queue further actions; the count is read again after each one.
    for (size_t i = 0; i < LastActions.size(); ++i) {
        const PackageInfo* package = PackagesController::Current();
        Replay(LastActions[i], package ? package->GetPackageType() : PackageType::PART_1, first.Get());
    }
    // Actions added during the loop have been played by now too, so emptying the queue loses none.
    LastActions = {};
}

// Plays one queued action on whichever screen object handles it; an absent one means the action is
// dropped, not kept for later.
void LevelLoaderManager::Replay(PlayersActions action, PackageType packType, IChaptersGenerator* generator) {
    // PART_1's list starts at chapter 0, the lists of CASES and PART_2 at chapter 1.
    const int position = packType == PackageType::PART_1 ? ChapterNumber : ChapterNumber - 1;
    // Chapter 3 is position 3 in PART_1 and 2 in CASES or PART_2. CHRISTMAS has its own single
    // card, so position and generator go unused there.
    auto animate = [&](bool clue) {
        if (packType == PackageType::CHRISTMAS) {
            ISeasonalChapterItem* item = Find<ISeasonalChapterItem>();
            if (!item) return;
            clue ? item->AnimateClue() : item->AnimateProgress();
        } else if (generator) {
            clue ? generator->AnimateClue(position) : generator->AnimateProgress(position);
        } else {
            stage::Log::Write("FLOW", "no chapter list to animate");
        }
    };
    // Looked up for each action, since an earlier replay may have changed what is in the scene.
    IPackagesScreen* screen = Find<IPackagesScreen>();
    IDialogsManager* dialogs = Find<IDialogsManager>();

    switch (action) {
        case PlayersActions::EPISODE_COMPLETED:
            animate(false);
            if (screen) screen->LoadConversations();
            break;
        case PlayersActions::CLUE_FOUND: animate(true); break;
        case PlayersActions::NEED_TO_SHOW_RATE_DIALOG:
            if (dialogs) dialogs->ShowRateDialog(true);
            break;
        case PlayersActions::NEED_TO_SHOW_CHRISTMAS_EVENT:
            if (screen) screen->StartChristmasEvent();
            break;
        case PlayersActions::NEED_TO_SHOW_METAGAME_TUTORIAL:
            stage::Log::Write("FLOW", "meta game tutorial queued");
            if (screen) screen->StartMetaGameTutorial();
            break;
        case PlayersActions::NEED_TO_GIVE_A_CHAPTER_GIFT:
            stage::Log::Write("FLOW", "chapter gift queued");
            if (screen) screen->AnimateChapterGift();
            break;
        case PlayersActions::NEED_TO_SHOW_FOLLOW_DIALOG:
            if (dialogs) dialogs->ShowFollowUsDialog(true);
            break;
        // These outcomes may sit in the queue but play nothing here.
        case PlayersActions::EPISODE_FAILED:
        case PlayersActions::PART_1_ENDED:
        case PlayersActions::PART_2_ENDED:
        default: break;
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LevelLoaderManager, "LevelLoaderManager")
