/*
 * Fills a dialog's labels with localized words through one static table that pairs a label list
 * with the text member of the same name. The same table registers the lists with the schema and
 * drives the filling, so the two cannot drift apart. Enabling the dialog loads the texts and
 * writes them, and a language change takes the same path.
 */
#include "game/episode/EpisodeEndLabels.h"

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/episode/EpisodeEndTexts.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/ProgressManager.h"

namespace hog {

std::span<const EpisodeEndLabels::LabelText> EpisodeEndLabels::Labels() {
// The field name serves as schema key, label list and text member at once, so HOG_LABEL(skipTitle)
// compiles only while both classes have a skipTitle.
#define HOG_LABEL(field) LabelText{#field, &EpisodeEndLabels::field, &EpisodeEndTexts::field}
    static const LabelText labels[] = {
        HOG_LABEL(victoryTitle),  HOG_LABEL(victoryReward), HOG_LABEL(victoryButton), HOG_LABEL(failedTitle),
        HOG_LABEL(failedOffer),   HOG_LABEL(failedAddTime), HOG_LABEL(failedLeave),   HOG_LABEL(pauseTitle),
        HOG_LABEL(pauseContinue), HOG_LABEL(pausePackages), HOG_LABEL(skipButton),    HOG_LABEL(skipTitle),
        HOG_LABEL(skipOffer),     HOG_LABEL(skipWithCoins), HOG_LABEL(skipWithAd),    HOG_LABEL(skipClose),
        HOG_LABEL(clueTitle),     HOG_LABEL(clueButton),    HOG_LABEL(hintsTitle),    HOG_LABEL(hintsMagnifier),
        HOG_LABEL(hintsHourglass), HOG_LABEL(hintsMagnifierOffer), HOG_LABEL(hintsHourglassOffer),
    };
#undef HOG_LABEL
    // The returned span points into the static array, so it stays valid after the call.
    return labels;
}

void EpisodeEndLabels::Describe(stage::Schema<EpisodeEndLabels>& s) {
    for (const LabelText& l : Labels()) s.Field(l.name, l.labels);
}

void EpisodeEndLabels::ShowTexts(const EpisodeEndTexts& texts) {
    for (const LabelText& l : Labels()) {
        const std::string& text = texts.*l.text;
        if (text.empty()) continue;
        for (const stage::Ref<stage::Text>& ref : this->*l.labels) {
            if (stage::Text* label = ref.Get()) label->SetText(text);
        }
    }
}

std::shared_ptr<EpisodeEndTexts> EpisodeEndLabels::LoadTexts() {
    const std::string language = ProgressManager::GetLanguage();
    if (auto texts = stage::Resources::Load<EpisodeEndTexts>(ContentPaths::LanguageFolder(language) +
                                                             EpisodeEndTexts::RESOURCE_NAME)) {
        return texts;
    }
    stage::Log::Write("DIALOGS", "no dialog texts in '" + language + "'; showing English");
    return stage::Resources::Load<EpisodeEndTexts>(ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) +
                                                   EpisodeEndTexts::RESOURCE_NAME);
}

void EpisodeEndLabels::OnEnable() {
    // When the English texts cannot be loaded either, the pointer is null and the labels keep what
    // they show.
    if (const std::shared_ptr<EpisodeEndTexts> texts = LoadTexts()) ShowTexts(*texts);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EpisodeEndLabels, "EpisodeEndLabels")
