#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class PackageInfo;
class IChaptersGenerator;

// Moves the player between the game's scenes behind the loading screen, knows which chapter and
// episode of the current package are played, records a completed episode in the saved progress,
// and carries what happened in an episode over to the packages screen as a queue of actions that
// the screen replays once it has loaded. One instance lives across scenes.
class LevelLoaderManager : public stage::Component {
public:
    static void Describe(stage::Schema<LevelLoaderManager>& s);

    static inline stage::Ref<LevelLoaderManager> Instance;

    static constexpr const char* GAMEPLAY_SCENE_NAME = "GamePlay";
    static constexpr const char* PACKAGES_SCENE_NAME = "PackagesScene";
    static constexpr const char* METAGAME_SCENE_NAME = "MetaGame";

    void AddAction(PlayersActions action) { LastActions.push_back(action); }
    int GetChapterNumber() const { return ChapterNumber; }
    int GetEpisodeNumber() const { return EpisodeNumber; }
    bool NeedToUnlockChapter() const { return needToUnlockNewChapter; }
    void ChapterUnlocked() { needToUnlockNewChapter = false; }
    bool IsEpisodeCompleted() const { return episodeCompleted; }
    void ResetEpisodeCompletedValue() { episodeCompleted = false; }
    const std::vector<PlayersActions>& GetLastActions() const { return LastActions; }

    // Records the episode just won: advances the chapter's reached episode, opens the next
    // chapter at its unlock episode, queues the chapter gift at the last one and prefetches
    // the content that will be needed next.
    void EpisodeCompleted();
    // Starts a chapter of the package (null: the current one) at its reached episode.
    void SetCurrChapterNumber(const PackageInfo* package, int chapterNumber);
    void LoadPackagesScreen() { LoadScene(PACKAGES_SCENE_NAME, false); }
    void LoadMetaGameScreen() { LoadScene(METAGAME_SCENE_NAME, false); }
    // Covers the meta game while it swaps locations, until it reports itself ready again.
    void ShowMetaLoadingScreen() { LoadScene(METAGAME_SCENE_NAME, true); }
    // The loading routine; with same = true no scene is loaded, only its readiness awaited.
    void LoadScene(const std::string& sceneName, bool same);
    void OnSceneLoaded(const std::string& sceneName);
    // Builds the packages screen's chapter lists if asked, then replays and empties the queue.
    void SetStatesToChapeters(bool needToGeneratePackages);

    // A scene whose controller fills it after loading reports readiness through this check; a
    // scene without one is ready once loaded. The episode and meta-game controllers register
    // theirs (their static ready flags).
    using ReadyCheck = std::function<bool()>;
    static void SetReadyCheck(const std::string& sceneName, ReadyCheck check);
    static bool IsSceneReady(const std::string& sceneName);

    // Seconds between progress reads while a scene loads, and the hold at 100 %.
    static constexpr double PROGRESS_POLL_SECONDS = 0.2;
    static constexpr double FULL_BAR_HOLD_SECONDS = 0.8;

protected:
    // Registered as soon as its object exists, so the start-up scene that follows finds it
    // whatever order the engine starts components in.
    void Awake() override;
    void OnDestroy() override;

private:
    stage::Routine LoadingRoutine(std::string sceneName, bool same);
    void Replay(PlayersActions action, PackageType packType, IChaptersGenerator* generator);
    void LogDaysToPass(const PackageInfo& package, int chapterNumber) const;

    int ChapterNumber = 0;
    int EpisodeNumber = 0;
    std::vector<PlayersActions> LastActions;
    bool needToUnlockNewChapter = false;
    bool episodeCompleted = false;
    int _sceneListener = 0;
};

}  // namespace hog
