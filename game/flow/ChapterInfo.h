#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
class Sprite;
class AudioClip;
}  // namespace stage

namespace hog {

// One chapter as authored, once per language: its title and book text (with pieces that join
// the text as the story moves on), its pictures and ambient sound, and its clues with the
// episode after which each counts as found.
class ChapterInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<ChapterInfo>& s);

    void SetChapterName(std::string name) { chapterName = std::move(name); }
    void SetBookDescription(std::string description) { chapterBookDescription = std::move(description); }
    void SetBookFinalDescription(std::vector<std::string> texts) { needToAddTextAfterEpisode = std::move(texts); }
    void SetAddTextAfterEpisode(std::vector<int> thresholds) { addTextAfterEpisode = std::move(thresholds); }
    void SetClueUnlockEpisodes(std::vector<int> episodes) { clueUnlockEpisodes = std::move(episodes); }
    void SetClueNames(std::vector<std::string> names) { clueNames = std::move(names); }

    const std::vector<int>& AddTextAfterEpisode() const { return addTextAfterEpisode; }
    const stage::AssetRef<stage::Sprite>& GetChapterSprite() const { return chapterImage; }
    const stage::AssetRef<stage::Sprite>& GetChapterBluredSprite() const { return chapterBluredImage; }
    const stage::AssetRef<stage::AudioClip>& GetAmbientSound() const { return ambientSound; }
    const std::string& GetChapterName() const { return chapterName; }
    int GetMaxPlayableEpisodesCount() const { return maxEpisodesCount; }
    // The book text with every extra piece whose threshold lies below the episode appended in
    // order (an absent list is an empty one). Thresholds without a piece are passed over.
    std::string GetChapterBookDescription(const std::vector<int>& thresholds, int episodeNumber) const;
    const std::vector<stage::AssetRef<stage::Sprite>>& GetCluesSprites() const { return cluesSprites; }
    const std::vector<std::string>& GetCluesNames() const { return clueNames; }
    const std::vector<int>& GetClueUnlockEpisodes() const { return clueUnlockEpisodes; }

private:
    stage::AssetRef<stage::Sprite> chapterImage;
    stage::AssetRef<stage::Sprite> chapterBluredImage;
    stage::AssetRef<stage::AudioClip> ambientSound;
    int maxEpisodesCount = 8;
    std::string chapterName;
    std::string chapterBookDescription;
    std::vector<int> addTextAfterEpisode;
    std::vector<std::string> needToAddTextAfterEpisode;
    std::vector<stage::AssetRef<stage::Sprite>> cluesSprites;
    std::vector<std::string> clueNames;
    std::vector<int> clueUnlockEpisodes;
};

}  // namespace hog
