/*
 * Connects the authored chapter data to its schema keys and assembles the book text, which grows
 * as episodes go by. The thresholds come from the caller, not from this object's own
 * addTextAfterEpisode, while the pieces are this object's own, matched to them by index.
 */
#include "game/flow/ChapterInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace hog {

void ChapterInfo::Describe(stage::Schema<ChapterInfo>& s) {
    s.Field("chapterImage", &ChapterInfo::chapterImage);
    s.Field("chapterBluredImage", &ChapterInfo::chapterBluredImage);
    s.Field("ambientSound", &ChapterInfo::ambientSound);
    s.Field("maxEpisodesCount", &ChapterInfo::maxEpisodesCount);
    s.Field("chapterName", &ChapterInfo::chapterName);
    s.Field("chapterBookDescription", &ChapterInfo::chapterBookDescription);
    s.Field("addTextAfterEpisode", &ChapterInfo::addTextAfterEpisode);
    s.Field("needToAddTextAfterEpisode", &ChapterInfo::needToAddTextAfterEpisode);
    s.Field("cluesSprites", &ChapterInfo::cluesSprites);
    s.Field("clueNames", &ChapterInfo::clueNames);
    s.Field("clueUnlockEpisodes", &ChapterInfo::clueUnlockEpisodes);
}

std::string ChapterInfo::GetChapterBookDescription(const std::vector<int>& thresholds, int episodeNumber) const {
    std::string text = chapterBookDescription;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // Strictly below: with thresholds {2, 4, 6} episode 5 adds pieces 0 and 1, episode 4 just
        // piece 0. The list need not be sorted, since each entry is tested on its own.
        if (thresholds[i] >= episodeNumber) continue;
        if (i >= needToAddTextAfterEpisode.size()) {
            // A threshold without its text: the content is short, the book shows what exists.
            stage::Log::Write("CONTENT", GetResourcePath() + ": no book text for threshold " + std::to_string(i));
            // Later indexes lie past the end too, so stopping here loses no text and logs the gap
            // once per call.
            break;
        }
        text += needToAddTextAfterEpisode[i];
    }
    return text;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChapterInfo, "ChapterInfo")
