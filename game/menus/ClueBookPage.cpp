/*
 * Fills one page of clues from a chapter's data and decides which of its slots are visible.
 * SetChapterNumber does the whole job: it loads the pictures and texts, compares the unlock
 * episodes with the reached episode, and has ShowSlot turn the slots on or off. The package must
 * be set before it is called, and UpdateLanguage simply runs it again.
 */
#include "game/menus/ClueBookPage.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ClueInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"

namespace hog {

void ClueBookPage::Describe(stage::Schema<ClueBookPage>& s) {
    s.Field("pageNumber", &ClueBookPage::pageNumber);
    s.Field("cluesImages", &ClueBookPage::cluesImages);
    s.Field("cluesDescriptions", &ClueBookPage::cluesDescriptions);
    s.State("_chapterNumber", &ClueBookPage::_chapterNumber);
}

// Slots past the configured pictures, empty handles and pictures without a parent are passed over,
// so a page may have fewer than three slots.
void ClueBookPage::ShowSlot(size_t slot, bool shown) const {
    if (slot >= cluesImages.size()) return;
    const stage::UiImage* image = cluesImages[slot].Get();
    // The picture sits in its slot: the slot carries the frame and the description.
    stage::Object* holder = image ? image->GetObject()->GetParent() : nullptr;
    if (holder) holder->SetActive(shown);
}

void ClueBookPage::SetChapterNumber(int chapter) {
    _chapterNumber = chapter;
    if (!_packageInfo) {
        stage::Log::Write("BOOK", "a clue page has no package");
        return;
    }
    // For a number equal to the chapter count nothing is loaded: the page remembers the number and
    // leaves its slots as they were.
    if (chapter == _packageInfo->GetTotalChaptersCount()) return;
    const int ep = ProgressManager::GetReachedEpisodeNumber(chapter, _packageInfo.get());
    const auto english = stage::Resources::Load<ChapterInfo>(ContentPaths::ChapterInfoMaster(*_packageInfo, chapter));
    // Without chapter data both lists are empty, so the loop hides the slots.
    const auto& names = english ? english->GetCluesNames() : std::vector<std::string>{};
    const auto& unlocks = english ? english->GetClueUnlockEpisodes() : std::vector<int>{};
    for (size_t j = 0; j < SLOTS; ++j) {
        if (j >= names.size()) {
            ShowSlot(j, false);
            continue;
        }
        const auto master = stage::Resources::Load<ClueInfo>(ContentPaths::ClueInfoMaster(*_packageInfo, chapter, names[j]));
        const auto localized = stage::Resources::Load<ClueInfo>(ContentPaths::ClueInfo(*_packageInfo, chapter, names[j]));
        if (master && j < cluesImages.size()) {
            if (stage::UiImage* image = cluesImages[j].Get()) image->SetSprite(master->GetClueSprite().Get());
        }
        if (j < cluesDescriptions.size()) {
            if (stage::Text* t = cluesDescriptions[j].Get()) {
                const auto& text = localized ? localized : master;
                t->SetText(text ? text->GetClueBookDescription() : std::string());
            }
        }
        // A clue is found once its episode is played; until then its slot stays empty.
        const bool found = j < unlocks.size() && unlocks[j] < ep;
        ShowSlot(j, found);
    }
    // Chapter 0 shows its first slot at most, even when its data names more clues.
    if (chapter == 0) {
        ShowSlot(1, false);
        ShowSlot(2, false);
    }
}

void ClueBookPage::UpdateLanguage() {
    if (_chapterNumber != -1) SetChapterNumber(_chapterNumber);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ClueBookPage, "ClueBookPage")
