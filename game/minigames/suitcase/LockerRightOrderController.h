#pragma once
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/suitcase/LockOrder.h"

namespace stage {
class AudioSource;
class Object;
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class LockElementAnim;
class MasterKeyAnim;

// The suitcase lock: five spring pins pushed in by the master key, one at a time, in the order
// 5, 2, 3, 1, 4. A pin out of turn releases every pin with a short word from the heroine; the
// last pin of the order opens the suitcase and hands over what lies inside.
class LockerRightOrderController : public Minigame {
public:
    static void Describe(stage::Schema<LockerRightOrderController>& s);

    static constexpr const char* wrongOrderTextID = "/Conversations/Part_1/Chapter_12/Chapter_12_Episode_4_1";
    static constexpr float OPEN_SECONDS = 1.0f;

    // A pin was pressed: the key goes to it (nothing while the key or a pin is busy).
    void PinPressed(LockElementAnim& pin);
    // The key has reached the pin: the pin goes in.
    void PushNumber(int number);
    // The pin is in: judged against the order.
    void Pushed(int number);
    // The suitcase opens (also the skip).
    void Completed();

    const LockOrder& GetOrder() const { return _order; }
    LockElementAnim* GetPin(int number) const;
    int GetWrongAttempts() const { return _wrongAttempts; }

protected:
    void Start() override;

private:
    stage::Routine HandOver();

    // Configuration
    stage::Ref<stage::Object> _graphicConversation;
    std::vector<stage::Ref<stage::Object>> _lockElements;
    stage::Ref<stage::Object> _masterKey;
    stage::Ref<stage::Object> _openedSuitcase;
    stage::Ref<stage::Object> _closedSuitcase;
    stage::Ref<stage::Object> _clueThatNeedToFind;
    stage::Ref<stage::SpriteRenderer> IlkasImage;
    stage::AssetRef<stage::Sprite> IlkasSprite;
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::AudioSource> _clickSound;
    stage::Ref<stage::AudioSource> _wrongOrderSound;
    stage::Ref<stage::AudioSource> _winSound;

    // Run-time state
    LockOrder _order;
    int _wrongAttempts = 0;
};

}  // namespace hog
