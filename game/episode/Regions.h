#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class EpisodeInfo;
class FindableObject;

// Chooses an episode's findable objects from the chapter scene's placements: by difficulty,
// hardest first, from six screen regions in rotation, avoiding placements used in earlier
// episodes of the chapter (a history kept per difficulty in the preference store), leaving out
// placements off screen or under the interface, and fills part of the rest with decoration.
class Regions : public stage::Component {
public:
    static void Describe(stage::Schema<Regions>& s);

    static constexpr int totalDifficultiesCount = 3;
    static constexpr int totalRegionsCount = 6;
    // Exhausted draws retried after halving the history before the shorter set is accepted.
    static constexpr int MAX_DRAW_ATTEMPTS = 8;

    // The episode interface a placement must stay clear of, and the area above the words panel.
    struct InterfaceObjects {
        std::vector<stage::Object*> blocking;
        stage::Object* availableSpace = nullptr;
    };

    struct GeneratedSet {
        std::vector<stage::Object*> findable;
        std::vector<stage::Object*> decoration;
        std::vector<std::string> mustShow;
    };

    GeneratedSet GenerateCurrentEpisodeWordsSet(const EpisodeInfo& info, int chapterNumber);
    const std::vector<stage::Ref<stage::Object>>& GetNonFindableObjectsPlacements() const {
        return NonFindableSetOfPlacements;
    }
    const std::vector<std::string>& GetNonFindableObjectsWords() const { return NonFindableSetOfWords; }
    const std::vector<stage::Ref<stage::Object>>& GetUnavailablePlacements() const { return _unavailablePlacements; }
    stage::Object* GetAllFindableObjects() const { return allFindableObjects.Get(); }
    const std::vector<stage::Ref<stage::Object>>& GetClues() const { return clues; }
    const std::vector<stage::Ref<stage::Object>>& GetTools() const { return tools; }
    // How many draws the last generation took.
    int GetLastAttempts() const { return _attempts; }

    void SetInterfaceObjects(InterfaceObjects interface) { _interface = std::move(interface); }
    // Set in code (tests, tools).
    void Configure(stage::Object* findableObjects, std::vector<stage::Object*> clueObjects,
                   std::vector<stage::Object*> toolObjects);

    static bool PointIsInObjectSpace(float px, float py, float positionX, float positionY, float width, float height,
                                     float scale);
    static bool IsObjectIntersectsWithUI(stage::Object& ui, stage::Object& placement);

private:
    void ShuffleEpisodeObjects();
    void FillRegions();
    static void ShuffleArray(std::vector<stage::Object*>& list);
    static void ShuffleList(std::vector<std::vector<stage::Object*>>& lists);
    void InitPlacementsHistory(int chapterNumber);
    void ReinitPlacementsHistory(int chapterNumber);
    void StorePlacementsHistory(int chapterNumber) const;
    void ExcludeUnavailablePlacements(const EpisodeInfo& info);
    bool IsUnavailable(const stage::Object* placement) const;
    bool InHistory(const std::string& name) const;
    bool IsVisibleAndClear(stage::Object& placement) const;
    std::string GroupOf(const stage::Object* placement) const;
    stage::Object* FindByEnglishWord(const std::vector<stage::Ref<stage::Object>>& list,
                                     const std::string& word) const;

    // Configuration
    std::vector<stage::Ref<stage::Object>> clues;
    std::vector<stage::Ref<stage::Object>> tools;
    stage::Ref<stage::Object> allFindableObjects;
    std::vector<int> _totalDifficulties;

    // Run-time state
    std::vector<std::vector<stage::Object*>> _allRegions;
    std::array<std::vector<std::string>, totalDifficultiesCount> _historiesByDiff;
    std::array<std::vector<std::string>, totalDifficultiesCount> _historyPlacementsByDiff;
    std::vector<stage::Ref<stage::Object>> NonFindableSetOfPlacements;
    std::vector<std::string> NonFindableSetOfWords;
    std::vector<stage::Ref<stage::Object>> _unavailablePlacements;
    InterfaceObjects _interface;
    int _attempts = 0;
};

}  // namespace hog
