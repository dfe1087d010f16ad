#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
class SkeletonAnimation;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The letter that opens the tutorial chapter. The first tap opens it (the paper unfolds in the
// player's language); after a moment a skip button fills up, and once it is ready a tap closes
// the letter at once, or it closes by itself when read. Then the chapter's opening conversation
// takes over.
class ClickableArea : public stage::Component {
public:
    static void Describe(stage::Schema<ClickableArea>& s);

    static constexpr float SKIP_SHOWS_AFTER_SECONDS = 1.7f;
    static constexpr float READING_SECONDS = 7.1f;
    static constexpr float CLOSING_SECONDS = 1.5f;
    static constexpr float CLOSED_LETTER_SECONDS = 0.2f;

    // The episode start puts the closed letter on screen.
    void ShowLetter();
    // The skip button's own press (the same as a tap on the letter).
    void SkipPressed();

    int GetStep() const { return _step; }
    bool IsSkipReady() const;
    bool IsClosing() const { return _closing; }

protected:
    void Awake() override;
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    void Pressed();
    stage::Routine Open();
    stage::Routine Close();

    // Configuration
    stage::Ref<stage::SkeletonAnimation> letterAnim;
    stage::Ref<stage::Object> letterSprite;
    stage::Ref<stage::Object> skipCanvas;
    stage::Ref<stage::Object> disabledSkipButton;
    stage::Ref<stage::Object> activeSkipButton;
    stage::Ref<stage::UiImage> skipButtonFill;
    float secondsForLoadSkipButton = 1.5f;

    // Run-time state
    int _step = 0;
    bool _closing = false;
    stage::RoutineHandle _openRoutine;
};

}  // namespace hog
