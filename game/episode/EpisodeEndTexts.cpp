/*
 * Binds each dialog text to the key it has in the schema, so that the words can be read from a
 * language's asset into the fields.
 */
#include "game/episode/EpisodeEndTexts.h"

#include "engine/assets/Schema.h"

namespace hog {

void EpisodeEndTexts::Describe(stage::Schema<EpisodeEndTexts>& s) {
    // The string is the key and the member pointer its destination; both have to change together
    // when a text is renamed, along with the entry of that name in the EpisodeEndLabels table.
    s.Field("victoryTitle", &EpisodeEndTexts::victoryTitle);
    s.Field("victoryReward", &EpisodeEndTexts::victoryReward);
    s.Field("victoryButton", &EpisodeEndTexts::victoryButton);
    s.Field("failedTitle", &EpisodeEndTexts::failedTitle);
    s.Field("failedOffer", &EpisodeEndTexts::failedOffer);
    s.Field("failedAddTime", &EpisodeEndTexts::failedAddTime);
    s.Field("failedLeave", &EpisodeEndTexts::failedLeave);
    s.Field("pauseTitle", &EpisodeEndTexts::pauseTitle);
    s.Field("pauseContinue", &EpisodeEndTexts::pauseContinue);
    s.Field("pausePackages", &EpisodeEndTexts::pausePackages);
    s.Field("skipButton", &EpisodeEndTexts::skipButton);
    s.Field("skipTitle", &EpisodeEndTexts::skipTitle);
    s.Field("skipOffer", &EpisodeEndTexts::skipOffer);
    s.Field("skipWithCoins", &EpisodeEndTexts::skipWithCoins);
    s.Field("skipWithAd", &EpisodeEndTexts::skipWithAd);
    s.Field("skipClose", &EpisodeEndTexts::skipClose);
    s.Field("clueTitle", &EpisodeEndTexts::clueTitle);
    s.Field("clueButton", &EpisodeEndTexts::clueButton);
    s.Field("hintsTitle", &EpisodeEndTexts::hintsTitle);
    s.Field("hintsMagnifier", &EpisodeEndTexts::hintsMagnifier);
    s.Field("hintsHourglass", &EpisodeEndTexts::hintsHourglass);
    s.Field("hintsMagnifierOffer", &EpisodeEndTexts::hintsMagnifierOffer);
    s.Field("hintsHourglassOffer", &EpisodeEndTexts::hintsHourglassOffer);
    // This text has no label list in EpisodeEndLabels, which covers the other 23, so whoever shows
    // it has to read the field itself.
    s.Field("unavailableEpisode", &EpisodeEndTexts::unavailableEpisode);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EpisodeEndTexts, "EpisodeEndTexts")
