/*
 * Fills the left page of a spread from the chapter data and the reached episode count. The package
 * has to be given before SetChapterNumber, which loads the English and the localized data and
 * writes texts, picture and progress. UpdateLanguage repeats that call with the remembered number,
 * so the texts are loaded again.
 */
#include "game/menus/ChapterBookPage.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"

namespace hog {

void ChapterBookPage::Describe(stage::Schema<ChapterBookPage>& s) {
    s.Field("pageNumber", &ChapterBookPage::pageNumber);
    s.Field("chapterNumberAndName", &ChapterBookPage::chapterNumberAndName);
    s.Field("chapterImage", &ChapterBookPage::chapterImage);
    s.Field("progressImage", &ChapterBookPage::progressImage);
    s.Field("progressPassedPercent", &ChapterBookPage::progressPassedPercent);
    s.Field("chapterDescription", &ChapterBookPage::chapterDescription);
    s.State("_chapterNumber", &ChapterBookPage::_chapterNumber);
}

// Chapter 0 ignores maxEpisodes: one episode gives 0.5 and two give 1. In other chapters 3 of 5
// gives 0.6, and an unknown maximum gives 0 instead of a division by zero.
float ChapterBookPage::FillFor(int chapter, int episodes, int maxEpisodes) {
    if (episodes <= 0) return 0;
    if (chapter == 0) return std::min(1.f, float(episodes) * 0.5f);
    if (maxEpisodes <= 0) return 0;
    return std::min(1.f, float(episodes) / float(maxEpisodes));
}

int ChapterBookPage::PercentFor(int chapter, int episodes, int maxEpisodes) {
    if (episodes <= 0) return 0;
    if (chapter == 0) return std::min(100, episodes * 50);
    if (maxEpisodes <= 0) return 0;
    // Multiplying first keeps the integer division useful: 2 of 3 gives 66, where dividing first
    // would give 0.
    return std::min(100, episodes * 100 / maxEpisodes);
}

void ChapterBookPage::SetChapterNumber(int chapter) {
    // Stored before the package check, so a later UpdateLanguage can fill the page once a package
    // is there.
    _chapterNumber = chapter;
    if (!_packageInfo) {
        stage::Log::Write("BOOK", "a chapter page has no package");
        return;
    }
    const int ep = ProgressManager::GetReachedEpisodeNumber(chapter, _packageInfo.get());
    const auto english = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*_packageInfo, chapter));
    const auto localized = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfo(*_packageInfo, chapter));
    // The English data is required even when localized data exists, since the picture, the episode
    // maximum and the description's episode steps come from it.
    if (!english) {
        stage::Log::Write("BOOK", "no chapter data for chapter " + std::to_string(chapter) + "; its page stays blank");
        return;
    }
    const auto& named = localized ? localized : english;
    if (stage::Text* t = chapterNumberAndName.Get()) t->SetText("\n" + named->GetChapterName());
    if (stage::UiImage* image = chapterImage.Get()) image->SetSprite(english->GetChapterSprite().Get());
    if (stage::Text* t = chapterDescription.Get()) {
        t->SetText(named->GetChapterBookDescription(english->AddTextAfterEpisode(), ep));
    }
    const int maxEpisodes = english->GetMaxPlayableEpisodesCount();
    if (stage::UiImage* bar = progressImage.Get()) bar->SetFillAmount(FillFor(chapter, ep, maxEpisodes));
    if (stage::Text* t = progressPassedPercent.Get()) {
        t->SetText(stage::NumberFormat::ToDecimal(PercentFor(chapter, ep, maxEpisodes)) + "%");
    }
}

void ChapterBookPage::UpdateLanguage() {
    // -1 means that no chapter has been set yet, so there is nothing to reload.
    if (_chapterNumber != -1) SetChapterNumber(_chapterNumber);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ChapterBookPage, "ChapterBookPage")
