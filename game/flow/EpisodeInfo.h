#pragma once
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// One episode of a chapter as authored (not localized): its time limit, how many words of each
// difficulty it draws, its conversations (some chosen by a story choice), its clue, tool and
// minigame, and the placements it must or must not use.
class EpisodeInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<EpisodeInfo>& s);

    const std::vector<std::string>& GetPlacementsThatNeedToBeShown() const { return PlacementsThatNeedToBeShown; }
    const std::vector<std::string>& GetPlacementsThatNeedToBeGone() const { return PlacementsThatNeedToBeGone; }
    GameType GetEpisodeType() const { return _gameType; }
    // The conversation identifiers; one whose prefix is set becomes "<prefix>/<chosen version>/<id>".
    std::vector<std::string> GetConversations() const;
    bool IsThereAMinigame() const { return ThereIsAMinigame; }
    bool isThereAClue() const { return !ClueId.empty(); }
    bool isThereATool() const { return !ToolId.empty(); }
    int GetCountOfFindableObjects() const { return CountOfFindableObjects; }
    int GetFillRate() const { return PercentOfNonFindableObjects; }
    // Level 3 and 2 have their own counts; every other level reads level 1.
    int GetWordsCountWithDiff(int diff) const;
    const std::string& GetClueName() const { return ClueId; }
    const std::string& GetToolName() const { return ToolId; }
    float GetTime() const { return static_cast<float>(Time); }
    int GetNumber() const { return Number; }

    // Fills the conversation fields in code (tests, tools).
    void SetConversations(std::vector<std::string> conversations, std::vector<std::string> prefixes) {
        Conversations = std::move(conversations);
        DependsOnChoiceWithPrefix = std::move(prefixes);
    }
    void SetWordsCounts(int level1, int level2, int level3) {
        difficulty_1_wordsCount = level1;
        difficulty_2_wordsCount = level2;
        difficulty_3_wordsCount = level3;
    }

private:
    int Number = 0;
    GameType _gameType = GameType::STANDART;
    int Time = 0;
    int CountOfFindableObjects = 0;
    int PercentOfNonFindableObjects = 0;
    int difficulty_3_wordsCount = 0;
    int difficulty_2_wordsCount = 0;
    int difficulty_1_wordsCount = 0;
    std::vector<std::string> Conversations;
    std::vector<std::string> DependsOnChoiceWithPrefix;
    std::string ClueId;
    std::string ToolId;
    bool ThereIsAMinigame = false;
    std::vector<std::string> PlacementsThatNeedToBeShown;
    std::vector<std::string> PlacementsThatNeedToBeGone;
};

}  // namespace hog
