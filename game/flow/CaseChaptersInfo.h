#pragma once
#include <string>
#include <vector>

#include "game/flow/ChapterInfo.h"

namespace hog {

// A case of the CASES package: plays like a chapter whose episodes take place in different
// chapter scenes, with the client who brought the case.
class CaseChaptersInfo : public ChapterInfo {
public:
    static void Describe(stage::Schema<CaseChaptersInfo>& s);

    // The chapter scene the episode is played in; −1 (logged) when the case names none for it.
    int GetChapterNumberForEpisode(int episodeNumber) const;
    const stage::AssetRef<stage::Sprite>& GetCharacterImage() const { return _characterSprite; }
    const std::string& GetCharacterName() const { return _characterName; }

    void SetChapterNumbers(std::vector<int> numbers) { _chapterNumbers = std::move(numbers); }

private:
    stage::AssetRef<stage::Sprite> _characterSprite;
    std::string _characterName;
    std::vector<int> _chapterNumbers;
};

}  // namespace hog
