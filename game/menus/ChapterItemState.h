#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/menus/ChapterItem.h"

namespace stage {
class Object;
class Text;
class UiImage;
class Button;
class CanvasGroup;
class SkeletonGraphic;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;
class ChapterInfo;

// The card of one story chapter (parts one and two): locked, open, finished or coming soon. An
// open card shows the chapter's number, name and picture, its progress as a bar and a
// percentage, up to three clue pictures, the gift icon while the chapter's gift is ahead, and
// the play button while episodes remain. Back from an episode it fills the bar by one episode,
// pulses a clue just found, or opens its lock when the chapter has just been reached.
class ChapterItemState : public ChapterItem {
public:
    static void Describe(stage::Schema<ChapterItemState>& s);

    static constexpr float PULSE_DELAY_SECONDS = 5;
    static constexpr float PROGRESS_DELAY_SECONDS = 0.8f;
    static constexpr float PROGRESS_FILL_SECONDS = 1;
    static constexpr float CLUE_DELAY_SECONDS = 2.33f;
    static constexpr float CLUE_PULSE_SECONDS = 0.4f;
    static constexpr int GIFT_EPISODES_ABOVE = 5;

    stage::Vec3 GetPlayButtonPosition() const override;
    void SetChapterNumber(int number) override;
    void AnimateProgress() override;
    void AnimateClue() override;
    int GetChapterNumber() const override { return CurrChapterNumber; }
    void UpdateLanguage();

    // The card's percentage for this many episodes of the chapter: half per episode in the first
    // chapter, else the share of its episodes, truncated, never above 100.
    static int ProgressPercentFor(int chapterNumber, int episodes, int maxEpisodes);
    static float ProgressFillFor(int chapterNumber, int episodes, int maxEpisodes);

    bool IsPulsing() const { return _pulsing; }
    void SetPackageInfo(std::shared_ptr<PackageInfo> package) { _packageInfo = std::move(package); }
    void UsePackageIfNone(std::shared_ptr<PackageInfo> package) override {
        if (!_packageInfo) _packageInfo = std::move(package);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetStateToItem();
    void OnPlayPressed();
    void StartEpisode();
    void EnableButtonsUnlessFirstTutorial(int ep);
    stage::Routine PulseLater();
    stage::Routine FillProgress();
    stage::Routine ClueAppearingAnimation();
    stage::Routine UnlockChapter();
    stage::Routine UnlockClueSection();
    stage::Routine UnlockProgressAndName();
    stage::Routine UnlockLocationPicture();
    stage::Routine HideLockedSoon();
    std::shared_ptr<ChapterInfo> LocalizedInfo() const;
    std::shared_ptr<ChapterInfo> EnglishInfo() const;
    int MaxEpisodes() const;
    bool IsPlaceholder() const;
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);
    static void SetAlpha(const stage::Ref<stage::CanvasGroup>& group, float alpha);

    // Configuration
    std::shared_ptr<PackageInfo> _packageInfo;
    stage::Ref<stage::Object> bg;
    stage::Ref<stage::Object> AvailableState;
    stage::Ref<stage::Object> LockedState;
    stage::Ref<stage::Object> ComingSoonState;
    stage::Ref<stage::Object> lockImageForComingSoon;
    stage::Ref<stage::Text> textForComingSoon;
    stage::Ref<stage::UiImage> Progress;
    stage::Ref<stage::Object> ProgressParticle_20;
    stage::Ref<stage::Object> ProgressParticle_50;
    stage::Ref<stage::Object> GiftIcon;
    stage::Ref<stage::Text> ChapterNumberText;
    stage::Ref<stage::Text> ChapterNameText;
    stage::Ref<stage::Text> ProgressPercent;
    stage::Ref<stage::Text> PlayLabel;
    stage::Ref<stage::Text> LockedDescriptionText;
    stage::Ref<stage::UiImage> LocationUnlockedImage;
    stage::Ref<stage::UiImage> mLocationImage;
    stage::Ref<stage::Button> mPlayButton;
    stage::Ref<stage::Object> energyIconOnPlayButton;
    std::vector<stage::Ref<stage::UiImage>> CluesImages;
    std::vector<stage::Ref<stage::Object>> ClueFoundParticle;
    stage::Ref<stage::CanvasGroup> mLockButton;
    stage::Ref<stage::SkeletonGraphic> mLockImage;
    stage::Ref<stage::CanvasGroup> mCluesSection;
    stage::Ref<stage::CanvasGroup> mUnlockDescription;
    stage::Ref<stage::CanvasGroup> mProgressGroup;
    stage::Ref<stage::CanvasGroup> mChapterNameGroup;
    stage::Ref<stage::Object> topPanel;
    stage::Ref<stage::Object> invisiblePoint;

    // State
    int CurrChapterNumber = 0;
    stage::Ref<stage::Object> ProgressParticle;
    bool _pulsing = false;
    float _pulseTime = 0;
    int _pictureListener = 0;
    bool _pictureStartsEpisode = false;
};

}  // namespace hog
