#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hog {

class EpisodeInfo;

// The generated episode: its chapter and episode numbers, its words in panel order, the episode
// data it came from and the word a tool reveals (with the lock suffix; empty without a tool).
class GameModel {
public:
    GameModel(int chapterNumber, int episodeNumber, std::vector<std::string> findableWords,
              std::shared_ptr<EpisodeInfo> episodeInfo, std::string wordAfterTool);

    int GetChapterNumber() const { return _chapterNumber; }
    int GetEpisodeNumber() const { return _episodeNumber; }
    const std::vector<std::string>& GetEpisodeWords() const { return _findableWords; }
    const std::string& GetWordAfterTool() const { return _wordAfterTool; }
    const std::shared_ptr<EpisodeInfo>& GetEpisodeInfo() const { return _episodeInfo; }
    bool IsThereAToolObject() const;
    bool IsThereAClueObject() const;
    bool IsThereAMinigame() const;
    // The episode's time limit in seconds.
    float GetTime() const;

private:
    int _chapterNumber = 0;
    int _episodeNumber = 0;
    std::vector<std::string> _findableWords;
    std::shared_ptr<EpisodeInfo> _episodeInfo;
    std::string _wordAfterTool;
};

}  // namespace hog
