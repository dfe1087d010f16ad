#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Collider2D;
class Object;
class WorldText;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The rotary phone: each press on a dial hole turns the dial until that hole meets the finger
// stop and lets it run back; four digits are compared with the number from the phone book. A
// wrong number gives the busy signal and a message; the right one rings through, and after the
// end conversation the address is written down and handed over.
class Phone : public Minigame {
public:
    static void Describe(stage::Schema<Phone>& s);

    static constexpr const char* needToCallToNumber = "4355";
    static constexpr const char* wrongNumberTextID = "/Conversations/Part_1/Chapter_3/Chapter_3_Episode_4_2";
    static constexpr const char* severalWrongNumberTextID = "/Conversations/Part_1/Chapter_3/Chapter_3_Episode_4_3";
    static constexpr float FORWARD_LIMIT = 1.5f;
    static constexpr float RESULT_PAUSE = 0.3f;
    static constexpr float DOT_INTERVAL = 0.5f;
    static constexpr int DOTS = 4;
    static constexpr float ADDRESS_PAUSE = 0.5f;
    static constexpr float ADDRESS_WRITING = 4.6f;

    // A hole was pressed: ignored while a digit or a result is being animated.
    void StartAnimationForNumber(int number, stage::Collider2D* holeCollider);
    void PageTurned();
    void SkipMinigame();

    const std::string& GetCollectedNumber() const { return collectedNumber; }
    int GetWrongAttemptsCount() const { return wrongAttemptsCount; }
    bool IsAnimationStarted() const { return isAnimationStarted; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    stage::Routine Dial(stage::Ref<stage::Collider2D> hole);
    stage::Routine WrongNumber();
    stage::Routine RightNumber();
    stage::Routine Dots();
    stage::Routine WriteAddress();
    void ShowNumber(const std::string& text);
    void ShowRightNumberSequence();

    // Configuration
    stage::Ref<stage::Object> _graphicConversation;
    stage::Ref<stage::Object> numbersPanel;
    stage::Ref<stage::Object> zoomedNumbersPanel;
    stage::Ref<stage::Collider2D> intersectionCollider;
    stage::Ref<stage::Object> rotatePhonePart;
    stage::Ref<stage::WorldText> numberText;
    stage::Ref<stage::Object> address;
    stage::Ref<stage::Object> addressAnim;
    stage::Ref<stage::Object> book;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _bookPageTurnSound;
    stage::Ref<stage::AudioSource> _circledDragSound;
    stage::Ref<stage::AudioSource> _wrongNumberSound;
    stage::Ref<stage::AudioSource> _rightNumberSound;
    stage::Ref<stage::AudioSource> _addressWritingSound;

    // Run-time state
    std::string collectedNumber;
    int wrongAttemptsCount = 0;
    bool isAnimationStarted = false;
    bool _multiTouchBefore = true;
    stage::RoutineHandle _dial;
};

}  // namespace hog
