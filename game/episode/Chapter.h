#pragma once
#include <memory>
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
class GameModel;
class Regions;

// The set-up entry point of a chapter scene: loads the episode's data, has the findable objects
// generated, orders their words for the panel and switches every placement on or off.
class Chapter : public stage::Component {
public:
    static void Describe(stage::Schema<Chapter>& s);

    static constexpr const char* lockIconText = " <sprite=2>";
    static constexpr const char* toolIconText = "";
    static constexpr const char* clueIconText = "";

    // Sets episode E of chapter C up; returns the findable objects in panel order.
    std::vector<stage::Object*> SetChapterAndEpisodeNumber(int chapterNumber, int episodeNumber);
    // The same with episode data already in hand (downloaded content, tests).
    std::vector<stage::Object*> SetUpEpisode(int chapterNumber, int episodeNumber, std::shared_ptr<EpisodeInfo> info);
    const std::shared_ptr<GameModel>& GetGameModel() const { return _gameModel; }
    Regions* GetRegions() const;
    void SetRegions(Regions* regions);

private:
    std::vector<std::string> GetWordsFromGeneratedObjects(std::vector<stage::Object*>& objects,
                                                          const std::vector<std::string>& mustShow,
                                                          const std::vector<stage::Object*>& decoration);

    stage::Ref<Regions> _regionsController;
    std::shared_ptr<EpisodeInfo> _currEpisodeInfo;
    std::shared_ptr<GameModel> _gameModel;
    std::string _wordAfterTool;
};

}  // namespace hog
