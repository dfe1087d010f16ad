#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/localization/ILanguageListener.h"
#include "engine/core/Handle.h"

namespace stage {
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class EpisodeEndTexts;

// Puts the player's language into the labels of one episode dialog each time the dialog is
// shown. Each field lists the labels that show the text of the same name; labels not listed
// are not touched, and a text missing in the language keeps its labels as authored.
class EpisodeEndLabels : public stage::Component, public ILanguageListener {
public:
    static void Describe(stage::Schema<EpisodeEndLabels>& s);

    // The texts of the player's language, or the English ones when that language has none.
    static std::shared_ptr<EpisodeEndTexts> LoadTexts();
    void ShowTexts(const EpisodeEndTexts& texts);
    // An open dialog switches its labels at once.
    void LanguageChanged() override { OnEnable(); }

protected:
    void OnEnable() override;

private:
    // One label field and the text of the same name.
    struct LabelText {
        const char* name;
        std::vector<stage::Ref<stage::Text>> EpisodeEndLabels::*labels;
        std::string EpisodeEndTexts::*text;
    };
    static std::span<const LabelText> Labels();

    // Configuration
    std::vector<stage::Ref<stage::Text>> victoryTitle;
    std::vector<stage::Ref<stage::Text>> victoryReward;
    std::vector<stage::Ref<stage::Text>> victoryButton;
    std::vector<stage::Ref<stage::Text>> failedTitle;
    std::vector<stage::Ref<stage::Text>> failedOffer;
    std::vector<stage::Ref<stage::Text>> failedAddTime;
    std::vector<stage::Ref<stage::Text>> failedLeave;
    std::vector<stage::Ref<stage::Text>> pauseTitle;
    std::vector<stage::Ref<stage::Text>> pauseContinue;
    std::vector<stage::Ref<stage::Text>> pausePackages;
    std::vector<stage::Ref<stage::Text>> skipButton;
    std::vector<stage::Ref<stage::Text>> skipTitle;
    std::vector<stage::Ref<stage::Text>> skipOffer;
    std::vector<stage::Ref<stage::Text>> skipWithCoins;
    std::vector<stage::Ref<stage::Text>> skipWithAd;
    std::vector<stage::Ref<stage::Text>> skipClose;
    std::vector<stage::Ref<stage::Text>> clueTitle;
    std::vector<stage::Ref<stage::Text>> clueButton;
    std::vector<stage::Ref<stage::Text>> hintsTitle;
    std::vector<stage::Ref<stage::Text>> hintsMagnifier;
    std::vector<stage::Ref<stage::Text>> hintsHourglass;
    std::vector<stage::Ref<stage::Text>> hintsMagnifierOffer;
    std::vector<stage::Ref<stage::Text>> hintsHourglassOffer;
};

}  // namespace hog
