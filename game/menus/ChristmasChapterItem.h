#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TimeSpan.h"
#include "game/flow/ISeasonalChapterItem.h"
#include "game/menus/ChapterItem.h"

namespace stage {
class Object;
class Text;
class UiImage;
class Button;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

// The seasonal event's card on the packages screen: its one chapter of five episodes, offered
// once part one's sixth chapter is reached and until the end date. The card counts down to the
// end on the screen and in the event dialog; the first start costs no energy; after the fifth
// episode the seasonal gift opens and the event is over for good.
class ChristmasChapterItem : public ChapterItem, public ISeasonalChapterItem {
public:
    static void Describe(stage::Schema<ChristmasChapterItem>& s);

    static constexpr int EVENT_EPISODES = 5;
    static constexpr int REACHED_PART_1_CHAPTER = 6;
    // A player who first comes with fewer whole days left than this never sees the event.
    static constexpr int DAYS_TO_FIRST_SHOW = 5;
    static constexpr const char* END_DATE_SETTING = "seasonalEventEndDate";
    static constexpr const char* DEFAULT_END_DATE = "2024-01-15";

    // The start of the end day in local time: the build setting, or the card's own date when the
    // setting is absent or unreadable.
    static stage::DateTime EndMoment();
    // "12d 5h" with a day or more left, "02:03:04" below a day, "00:00:00" once it has passed.
    static std::string CountdownText(stage::TimeSpan left);

    stage::Vec3 GetPlayButtonPosition() const override;
    void SetChapterNumber(int number) override;
    void AnimateProgress() override;
    void AnimateClue() override;
    int GetChapterNumber() const override { return CurrChapterNumber; }
    void UsePackageIfNone(std::shared_ptr<PackageInfo> package) override {
        if (!_packageInfo) _packageInfo = std::move(package);
    }

    void HideChristmasDialog();
    void HideEvent();
    // The card's picture opens the event dialog; its close button shuts it.
    void OpenChristmasDialog();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateCountdown();
    void OnStartPressed();
    void OnPlayPressed();
    void ShowGift();
    stage::Routine FillProgress();
    stage::Routine ClueAppearingAnimation();
    int ReachedEpisode() const;
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);
    static void SetButtonShown(const stage::Ref<stage::Button>& button, bool shown);

    // Configuration
    std::shared_ptr<PackageInfo> _packageInfo;
    stage::Ref<stage::Object> _christmasButton;
    stage::Ref<stage::Object> _christmasStart;
    stage::Ref<stage::Object> _christmasPlay;
    stage::Ref<stage::Object> _eventEndedState;
    stage::Ref<stage::Button> _startButton;
    stage::Ref<stage::Button> _playButton;
    stage::Ref<stage::UiImage> Progress;
    stage::Ref<stage::Object> ProgressParticle_20;
    stage::Ref<stage::Text> ProgressPercent;
    stage::Ref<stage::Text> ChapterNameText;
    std::vector<stage::Ref<stage::UiImage>> CluesImages;
    std::vector<stage::Ref<stage::Object>> ClueFoundParticle;
    stage::Ref<stage::Text> _remainingTimeDialog;
    stage::Ref<stage::Text> _remainingTimeMainScreen;
    stage::Ref<stage::Object> energyIconOnPlayButton;
    stage::Ref<stage::Object> _giftShine;
    stage::Ref<stage::Object> _rewardScreen;
    stage::Ref<stage::Object> _christmasDialog;

    // State
    int CurrChapterNumber = 1;
    stage::Ref<stage::Object> ProgressParticle;
    bool _needToUpdateState = true;
};

}  // namespace hog
