/*
 * Copies one language's texts onto the listed labels of the scene. Refresh loads the set through
 * PackagesScreen::LoadTexts and passes it to ShowTexts, which hands each text to its group of
 * labels through Put.
 */
#include "game/menus/PackagesLabels.h"

#include "engine/assets/Schema.h"
#include "engine/ui/Text.h"
#include "game/menus/PackagesScreen.h"
#include "game/menus/PackagesTexts.h"

namespace hog {

void PackagesLabels::Describe(stage::Schema<PackagesLabels>& s) {
    s.Field("menuTitle", &PackagesLabels::menuTitle);
    s.Field("part1Entry", &PackagesLabels::part1Entry);
    s.Field("casesEntry", &PackagesLabels::casesEntry);
    s.Field("part2Entry", &PackagesLabels::part2Entry);
    s.Field("comingSoonEntry", &PackagesLabels::comingSoonEntry);
    s.Field("back", &PackagesLabels::back);
    s.Field("agency", &PackagesLabels::agency);
}

// One text can serve several labels; references that no longer resolve are skipped.
void PackagesLabels::Put(const std::vector<stage::Ref<stage::Text>>& labels, const std::string& text) {
    if (text.empty()) return;
    for (const stage::Ref<stage::Text>& label : labels) {
        if (stage::Text* t = label.Get()) t->SetText(text);
    }
}

void PackagesLabels::ShowTexts(const PackagesTexts& texts) {
    Put(menuTitle, texts.menuTitle);
    Put(part1Entry, texts.part1Entry);
    Put(casesEntry, texts.casesEntry);
    Put(part2Entry, texts.part2Entry);
    Put(comingSoonEntry, texts.comingSoonEntry);
    Put(back, texts.back);
    Put(agency, texts.agency);
}

void PackagesLabels::Refresh() {
    // LoadTexts has already tried English, so null means neither set could be loaded and the
    // labels keep their words.
    if (const auto texts = PackagesScreen::LoadTexts()) ShowTexts(*texts);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackagesLabels, "PackagesLabels")
