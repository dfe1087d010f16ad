#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/economy/ICurrencyPanel.h"
#include "game/economy/IEnergyPanel.h"
#include "game/flow/IPackagesScreen.h"
#include "game/localization/ILanguageListener.h"

namespace stage {
class Object;
class Text;
class UiImage;
class ScrollRect;
class Button;
class SkeletonGraphic;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;
class PackagesTexts;

// The hub of the packages scene: the energy, coin and star read-outs with the energy countdown,
// the market, clue-book and meta-game entries, and the start of an episode from a chapter card's
// play button (10 energy spent, a spark flown from the energy panel to the button, then the
// episode is loaded). Short of energy it opens the market, or the first time leads the player
// through a three-step refill. After an episode it shows the menu conversation of that point.
class PackagesScreen : public stage::Component,
                       public IPackagesScreen,
                       public IEnergyPanel,
                       public ICurrencyPanel,
                       public ILanguageListener {
public:
    static void Describe(stage::Schema<PackagesScreen>& s);

    static inline stage::Ref<PackagesScreen> Instance;

    static constexpr int EPISODE_ENERGY_COST = 10;
    static constexpr float SPARK_FLIGHT_SECONDS = 0.8f;
    static constexpr float SPARK_HOLD_SECONDS = 0.5f;
    static constexpr float SPENT_LABEL_SECONDS = 0.5f;
    static constexpr float SPENT_LABEL_RISE = 0.8f;
    static constexpr float ENERGY_BAR_SECONDS = 0.5f;
    static constexpr const char* TUTORIALS_FOLDER = "/TutorialsInfo/packages_screen/";

    void StartPlayAnimation(const PackageInfo* packageInfo, int chapterNumber, stage::Object* playButton);
    void UpdateEnergyPanelInfo() override;
    void UpdateCoinsPanelInfo() override;
    void UpdateStarsPanelInfo() override;
    void AnimateEnergyProgress(int amountOfEnergy) override;
    // At the end of this frame: the list scrolls, the market button and the energy and coin
    // read-out buttons take presses again, or stop taking them.
    void EnableAllButtonsClicks(bool enabled);
    void LoadConversations() override;
    void StartMetaGameTutorial() override;
    void AnimateChapterGift() override;
    void StartChristmasEvent() override {}
    void ChapterUnlocked();
    void UnlockNextChapter(int index);
    void LanguageChanged() override;
    void RefillTutorialFinished();
    void OnMetaIconClicked();
    void OnMarketClicked();
    void OnBookClicked();
    stage::Object* GetMainMenuGraphicConversation() const;

    bool IsPlayButtonClicked() const { return isPlayButtonClicked; }
    bool IsRefillTutorialRunning() const { return refillTutorialAnimStarted; }
    int GetTutorialStep() const { return step_index; }
    // The localized labels of the screen, English when the language has none.
    static std::shared_ptr<PackagesTexts> LoadTexts();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    stage::Routine ButtonsClicks(bool enabled);
    stage::Routine SparkFlight(std::shared_ptr<const PackageInfo> package, int chapterNumber,
                               stage::Ref<stage::Object> playButton);
    stage::Routine EnergyProgress(int amountOfEnergy);
    void StartRefillTutorial(const std::vector<std::string>& texts);
    void RefillTutorialMarketStep();
    void RefillTutorialMarketPressed();
    void OpenMarketInEnergyTab();
    bool Part1ListShown() const;
    void SetScrolling(const stage::Ref<stage::ScrollRect>& scroll, bool enabled);
    void ShowTutorialText(size_t index);
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);
    std::string TutorialEpisodeName() const;

    // Configuration
    stage::Ref<stage::Object> Trail;
    stage::Ref<stage::Object> EnergySpentText;
    stage::Ref<stage::Object> EnergyStartPoint;
    stage::Ref<stage::ScrollRect> scrollPart1;
    stage::Ref<stage::ScrollRect> scrollCases;
    stage::Ref<stage::ScrollRect> scrollPart2;
    stage::Ref<stage::Button> marketButton;
    stage::Ref<stage::Button> bookButton;
    stage::Ref<stage::Object> bookNewItemSign;
    stage::Ref<stage::Text> energyCountText;
    stage::Ref<stage::UiImage> energyProgress;
    stage::Ref<stage::Button> energyPanelButton;
    stage::Ref<stage::Button> coinsPanelButton;
    stage::Ref<stage::SkeletonGraphic> energyPanelAnim;
    stage::Ref<stage::SkeletonGraphic> energyIconAnim;
    stage::Ref<stage::Text> timerText;
    stage::Ref<stage::Object> graphicConversation;
    stage::Ref<stage::Text> coinsCountText;
    stage::Ref<stage::Text> starsCountText;
    stage::Ref<stage::Object> _metaGamePanel;
    stage::Ref<stage::Object> _metaGameButton;
    stage::Ref<stage::Object> TutorialDialog;
    stage::Ref<stage::Text> tutorialText;
    stage::Ref<stage::Object> blackBg;
    stage::Ref<stage::Object> refillHole;
    stage::Ref<stage::Object> energyHole;
    stage::Ref<stage::Object> marketHole;
    stage::Ref<stage::Object> marketHand;
    stage::Ref<stage::Object> posWithBookForHand;
    stage::Ref<stage::Object> posWithoutBookForHand;
    stage::Ref<stage::Object> _rewardPanel;
    stage::Ref<stage::Object> _christmasButton;
    stage::Ref<stage::Object> _christmasDialog;
    stage::Ref<stage::Object> _part1Book;
    stage::Ref<stage::Object> _part2Book;

    // State
    bool refillTutorialAnimStarted = false;
    int step_index = 0;
    bool isPlayButtonClicked = false;
    std::vector<std::string> _tutorialTexts;
    int _bubbleListener = 0;
    int _marketHoleListener = 0;
};

}  // namespace hog
