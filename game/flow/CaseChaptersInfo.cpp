/*
 * Extends the chapter data with the client and a list that maps each episode to a chapter scene.
 */
#include "game/flow/CaseChaptersInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace hog {

void CaseChaptersInfo::Describe(stage::Schema<CaseChaptersInfo>& s) {
    // Brings in the ChapterInfo fields, which a case asset carries as well.
    s.Base<ChapterInfo>();
    s.Field("_characterSprite", &CaseChaptersInfo::_characterSprite);
    s.Field("_characterName", &CaseChaptersInfo::_characterName);
    s.Field("_chapterNumbers", &CaseChaptersInfo::_chapterNumbers);
}

// Episodes count from zero: with numbers {3, 7, 4} episode 1 gives 7, while episode 3 is out of
// range and gives -1, which callers must check for.
int CaseChaptersInfo::GetChapterNumberForEpisode(int episodeNumber) const {
    if (episodeNumber < 0 || episodeNumber >= static_cast<int>(_chapterNumbers.size())) {
        stage::Log::Write("CONTENT", GetResourcePath() + ": no chapter scene for episode " + std::to_string(episodeNumber));
        return -1;
    }
    return _chapterNumbers[static_cast<size_t>(episodeNumber)];
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CaseChaptersInfo, "CaseChaptersInfo")
