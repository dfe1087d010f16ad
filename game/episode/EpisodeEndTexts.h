#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The words of the episode's dialogs (victory, failure, pause, minigame skip, clue, hints) in one
// language, kept under "languages/<code>/Dialogs/" beside the other localized texts so that
// translators change them without touching the dialogs' look.
class EpisodeEndTexts : public stage::DataAsset {
public:
    static void Describe(stage::Schema<EpisodeEndTexts>& s);

    // "Dialogs/EpisodeEndTexts" under the language's folder.
    static constexpr const char* RESOURCE_NAME = "/Dialogs/EpisodeEndTexts";

    std::string victoryTitle;
    std::string victoryReward;
    std::string victoryButton;
    std::string failedTitle;
    std::string failedOffer;
    std::string failedAddTime;
    std::string failedLeave;
    std::string pauseTitle;
    std::string pauseContinue;
    std::string pausePackages;
    std::string skipButton;
    std::string skipTitle;
    std::string skipOffer;
    std::string skipWithCoins;
    std::string skipWithAd;
    std::string skipClose;
    std::string clueTitle;
    std::string clueButton;
    std::string hintsTitle;
    std::string hintsMagnifier;
    std::string hintsHourglass;
    std::string hintsMagnifierOffer;
    std::string hintsHourglassOffer;
    // Shown over the packages screen when an episode's content is too broken to play.
    std::string unavailableEpisode;
};

}  // namespace hog
