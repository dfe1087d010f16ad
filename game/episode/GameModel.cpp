#include "game/episode/GameModel.h"

#include "game/flow/EpisodeInfo.h"

namespace hog {

GameModel::GameModel(int chapterNumber, int episodeNumber, std::vector<std::string> findableWords,
                     std::shared_ptr<EpisodeInfo> episodeInfo, std::string wordAfterTool)
    : _chapterNumber(chapterNumber),
      _episodeNumber(episodeNumber),
      _findableWords(std::move(findableWords)),
      _episodeInfo(std::move(episodeInfo)),
      _wordAfterTool(std::move(wordAfterTool)) {}

bool GameModel::IsThereAToolObject() const { return _episodeInfo && _episodeInfo->isThereATool(); }

bool GameModel::IsThereAClueObject() const { return _episodeInfo && _episodeInfo->isThereAClue(); }

bool GameModel::IsThereAMinigame() const { return _episodeInfo && _episodeInfo->IsThereAMinigame(); }

float GameModel::GetTime() const { return _episodeInfo ? _episodeInfo->GetTime() : 0; }

}  // namespace hog
