/*
 * Turns one package's progress into a row of chapter cards and lets the scene replay animations on
 * them. GenerateChapters reads the reached and total numbers, has MakeItem create the cards in
 * ascending order, and finally settles any pending unlock and the list's sizing. The cards are
 * kept in that order, and the two animation calls find theirs through ItemAt by list position, so
 * GenerateChapters has to run before them.
 */
#include "game/menus/PackagesScreenChaptersGenerator.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/ChapterItem.h"
#include "game/menus/SizingByCenter.h"

namespace hog {

void PackagesScreenChaptersGenerator::Describe(stage::Schema<PackagesScreenChaptersGenerator>& s) {
    s.Field("packInfo", &PackagesScreenChaptersGenerator::packInfo);
    s.Field("itemTemplate", &PackagesScreenChaptersGenerator::itemTemplate);
    s.State("chapters", &PackagesScreenChaptersGenerator::chapters);
}

// The card is stored before its ChapterItem is looked up, so a template without that component
// still takes up a list position and is only logged.
stage::Object* PackagesScreenChaptersGenerator::MakeItem(int chapterNumber) {
    const std::shared_ptr<stage::Template> source = itemTemplate.Get();
    if (!source) return nullptr;
    stage::Object* item = stage::Resources::Instantiate(*source, GetObject());
    if (!item) return nullptr;
    chapters.emplace_back(item);
    if (ChapterItem* card = item->GetComponent<ChapterItem>()) {
        card->UsePackageIfNone(packInfo);
        card->SetChapterNumber(chapterNumber);
    } else {
        stage::Log::Write("MENU", "the chapter card template has no card component");
    }
    return item;
}

// Appends to the list without emptying it first, so it expects to run once on an empty list.
void PackagesScreenChaptersGenerator::GenerateChapters() {
    const PackageInfo* package = packInfo.get();
    if (!package || !itemTemplate.Get()) {
        stage::Log::Write("MENU", "a chapter list has no package or no card template; it stays empty");
        return;
    }
    const int reached = ProgressManager::GetReachedChapterNumber(package);
    const int total = package->GetTotalChaptersCount();
    const int end = std::min(reached + SHOWN_AHEAD, total);
    // The upper bound is exclusive. With a first number of 0, reached 4 and total 10, end is 7:
    // cards 0 to 6 are made, then one more numbered 10. With reached 8, end is capped at 10, so
    // cards 0 to 9 are made and no extra one follows.
    for (int chapter = package->GetReachedChapterDefValue(); chapter < end; ++chapter) MakeItem(chapter);
    if (end < total) MakeItem(total);

    // A chapter reached past the package's last has no card to play its unlock: end it now, or
    // the reached card of every later visit would wait for it.
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    // Chapter numbers stop at total - 1, so a reached number equal to total already counts as past
    // the end. CASES packages are left out of this.
    if (flow && flow->NeedToUnlockChapter() && package->GetPackageType() != PackageType::CASES && reached >= total) {
        stage::Log::Write("MENU", "the reached chapter is past the package's last; no unlock to play");
        flow->ChapterUnlocked();
    }
    if (SizingByCenter* sizer = GetObject()->GetComponent<SizingByCenter>()) sizer->Snap(package);
}

stage::Object* PackagesScreenChaptersGenerator::ItemAt(int position) const {
    // Without this return the upper bound below would be -1, and std::clamp is undefined when its
    // bounds are reversed. With five cards, position 9 gives the last card and -2 the first.
    if (chapters.empty()) {
        stage::Log::Write("MENU", "the chapter list is empty; nothing to animate");
        return nullptr;
    }
    const int index = std::clamp(position, 0, int(chapters.size()) - 1);
    return chapters[size_t(index)].Get();
}

void PackagesScreenChaptersGenerator::AnimateProgress(int chapterNumber) {
    stage::Object* item = ItemAt(chapterNumber);
    if (ChapterItem* card = item ? item->GetComponent<ChapterItem>() : nullptr) card->AnimateProgress();
}

void PackagesScreenChaptersGenerator::AnimateClue(int chapterNumber) {
    stage::Object* item = ItemAt(chapterNumber);
    if (ChapterItem* card = item ? item->GetComponent<ChapterItem>() : nullptr) card->AnimateClue();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackagesScreenChaptersGenerator, "PackagesScreenChaptersGenerator")
