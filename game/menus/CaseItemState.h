#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/menus/ChapterItem.h"

namespace stage {
class Object;
class Text;
class UiImage;
class Button;
class SkeletonGraphic;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;
class CaseChaptersInfo;

// The card of one case of the cases package, numbered from 1: the client's picture and name,
// the case's name, progress over its five episodes and its clues. A case not yet started shows
// a start button that first plays the client's conversation; case 1 is always open.
class CaseItemState : public ChapterItem {
public:
    static void Describe(stage::Schema<CaseItemState>& s);

    static constexpr int CASE_EPISODES = 5;

    stage::Vec3 GetPlayButtonPosition() const override;
    void SetChapterNumber(int number) override;
    void AnimateProgress() override;
    void AnimateClue() override;
    int GetChapterNumber() const override { return CurrChapterNumber; }
    // The previous case is complete: this card opens its lock.
    void LastChapterCompleteAnimationCompleted();
    void SetPackageInfo(std::shared_ptr<PackageInfo> package) { _packageInfo = std::move(package); }
    void UsePackageIfNone(std::shared_ptr<PackageInfo> package) override {
        if (!_packageInfo) _packageInfo = std::move(package);
    }

protected:
    void Awake() override;

private:
    void SetStateToItem();
    void OnStartPressed();
    std::shared_ptr<CaseChaptersInfo> Info(bool english) const;
    stage::Routine FillProgress();
    stage::Routine ClueAppearingAnimation();
    stage::Routine UnlockCase();
    static void SetShown(const stage::Ref<stage::Object>& object, bool shown);

    // Configuration
    std::shared_ptr<PackageInfo> _packageInfo;
    stage::Ref<stage::UiImage> Progress;
    stage::Ref<stage::Object> ProgressParticle_20;
    stage::Ref<stage::Text> ProgressPercent;
    stage::Ref<stage::Text> ChapterNumberText;
    stage::Ref<stage::UiImage> CharacterImage;
    stage::Ref<stage::Text> CharacterName;
    stage::Ref<stage::Text> ChapterNameText;
    stage::Ref<stage::Object> _availableState;
    stage::Ref<stage::Object> _lockedState;
    stage::Ref<stage::Button> _startButton;
    stage::Ref<stage::Button> _playButton;
    std::vector<stage::Ref<stage::UiImage>> CluesImages;
    std::vector<stage::Ref<stage::Object>> ClueFoundParticle;
    stage::Ref<stage::Object> energyIconOnPlayButton;
    stage::Ref<stage::SkeletonGraphic> _lockAnim;
    stage::Ref<stage::Text> _comingSoonText;
    std::string conversationId = "/Conversations/Cases/StartConversations/menu_case_";

    // State
    int CurrChapterNumber = 1;
    stage::Ref<stage::Object> ProgressParticle;
};

}  // namespace hog
