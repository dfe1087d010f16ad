#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// One chapter package as authored: its stored-key prefix, its size, where a new player starts,
// and the path parts from which every chapter, clue, episode, conversation and tutorial
// resource of the package is found.
class PackageInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<PackageInfo>& s);

    const std::string& GetName() const { return _packageName; }
    PackageType GetPackageType() const { return _packType; }
    int GetReachedChapterDefValue() const { return _reachedChapterDefValue; }
    const std::string& GetPrefPrefix() const { return _prefName; }
    int GetTotalChaptersCount() const { return _totalChaptersCount; }
    int GetTotalChaptersCountInPackage() const { return _totalChaptersCount; }
    const stage::AssetRef<stage::Template>& GetItemTemplate() const { return _itemTemplate; }
    const std::string& GetChapterInfoPath() const { return _chapterInfoPath; }
    const std::string& GetCluesInfoPath() const { return _cluesInfoPath; }
    const std::string& GetConversationsInfoPath() const { return _conversationsInfoPath; }
    const std::string& GetMenuConversationsInfoPath() const { return _menuConversationsInfoPath; }
    const std::string& GetTemplatesPath() const { return _templatesPath; }
    const std::string& GetEpisodesInfoPath() const { return _episodesInfoPath; }
    const std::string& GetTutorialPath() const { return _tutorialPath; }

    // The chapter scene template kept inside the game for this chapter and episode. A case
    // plays each episode in the scene its case data names; "" when that data is missing.
    std::string GetChapterPath(int chapterNumber, int episodeNumber) const;

    // Fills the fields in code (tests, tools).
    struct Fields {
        std::string packageName;
        PackageType packType = PackageType::PART_1;
        int reachedChapterDefValue = 0;
        std::string prefName;
        int totalChaptersCount = 0;
        std::string chapterInfoPath, cluesInfoPath, conversationsInfoPath, menuConversationsInfoPath;
        std::string templatesPath, episodesInfoPath, tutorialPath;
    };
    static std::shared_ptr<PackageInfo> Make(const Fields& fields);

private:
    std::string _packageName;
    PackageType _packType = PackageType::PART_1;
    int _reachedChapterDefValue = 0;
    std::string _prefName;
    int _totalChaptersCount = 0;
    stage::AssetRef<stage::Template> _itemTemplate;
    std::string _chapterInfoPath;
    std::string _cluesInfoPath;
    std::string _conversationsInfoPath;
    std::string _menuConversationsInfoPath;
    std::string _templatesPath;
    std::string _episodesInfoPath;
    std::string _tutorialPath;
};

}  // namespace hog
