#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "game/minigames/Minigame.h"

namespace stage {
class AudioSource;
class Object;
class SkeletonAnimation;
class SpriteRenderer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class BlackBackgroundAnimation;
class Symbol;
class Telegraph;

// The Morse telegraph: a paper strip of dots and dashes slides under a fixed arrow and the
// player presses the key while a symbol's start is under the arrow's head. A hit greys the
// symbol and flashes the green lamp; a stray press or a symbol that slides past flashes the red
// one and lights a miss lamp. The third miss shows a message and rewinds the strip. Reaching the
// last symbol with fewer misses plays the received message back and hands the telegram over.
class HarrisMessage : public Minigame {
public:
    static void Describe(stage::Schema<HarrisMessage>& s);

    // Where the strip's left end travels to, in its parent's units, and how long it takes.
    static constexpr float TEXT_END_X = -142.0f;
    static constexpr float TEXT_MOVE_SECONDS = 60.0f;
    static constexpr float FIRST_MOVE_DELAY = 2.4f;
    static constexpr float RESTART_MOVE_DELAY = 1.4f;
    static constexpr float RESTART_DELAY = 0.5f;
    static constexpr float LAMP_SECONDS = 0.2f;
    static constexpr float KEY_TILT = -5.0f;
    static constexpr int MISSES_TO_LOSE = 3;

    void OnTelegraphMouseDown();
    void OnTelegraphMouseUp();
    void RegisterClick(bool hit);
    void RegisterWin(bool win);
    // After the delay the strip runs from where it is to its end.
    void MoveText(float delay);
    void RestartMiniGame();
    void Win();
    void SkipMinigame() { Win(); }

    int GetWrongClickes() const { return wrongClickes; }
    bool IsRestarting() const { return _restarting; }
    bool CanTouch() const { return _canTouch; }
    bool CanCallDialog() const { return _canCallDialog; }
    // Index of the next symbol to be met in `_symbols`, or -1.
    int GetCurrentSymbol() const { return _currentSymbol; }
    bool IsWinAnimationRunning() const { return _winAnimationRunning; }
    const std::string& GetDialogEndId() const { return _dialogEndId; }
    Symbol* GetSymbol(int index) const;
    int GetSymbolCount() const { return int(_symbols.size()); }
    stage::Vec3 GetArrowHeadPosition() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    stage::Routine MoveTextRoutine(float delay);
    stage::Routine FlashLamp(stage::Ref<stage::Object> on, stage::Ref<stage::Object> off);
    stage::Routine DelayedRestart();
    stage::Routine WinAnimation();
    void AfterLossConversation();
    void Subscribe(bool on);
    // Hit or miss of the symbol at index; the next becomes current, past the last the win counts.
    void AdvanceFrom(int index);
    void PlayClip(const stage::Ref<stage::AudioSource>& source, const stage::AssetRef<stage::AudioClip>& clip);

    // Configuration
    stage::Ref<stage::Object> _minigame;
    stage::Ref<stage::Object> _message;
    stage::Ref<stage::Object> _morseTextSprite;
    stage::Ref<stage::Object> _arrowHeadPoint;
    stage::Ref<stage::SpriteRenderer> _arrow;
    stage::AssetRef<stage::Sprite> _arrowSprite;
    stage::AssetRef<stage::Sprite> _pressedArrow;
    stage::Ref<Telegraph> _telegraph;
    std::vector<stage::Ref<Symbol>> _symbols;
    stage::Ref<stage::Object> _greenLight;
    stage::Ref<stage::Object> _redLight;
    std::vector<stage::Ref<stage::Object>> _wrongLights;
    stage::Ref<BlackBackgroundAnimation> _blackBackground;
    stage::Ref<stage::SkeletonAnimation> _harrysMessage;
    stage::Ref<stage::AudioSource> _morseSource;
    stage::Ref<stage::AudioSource> _registerClickSource;
    stage::Ref<stage::AudioSource> _telegraphSource;
    stage::AssetRef<stage::AudioClip> _rightClick;
    stage::AssetRef<stage::AudioClip> _wrongClick;
    stage::AssetRef<stage::AudioClip> _harrysMorseCode;

    // Run-time state
    bool _canTouch = true;
    bool _restarting = false;
    int wrongClickes = 0;
    int _currentSymbol = -1;
    stage::Vec3 _initialTextPosition;
    std::string _dialogEndId = "/Conversations/Part_2/Chapter_14/Chapter_14_Episode_4_2";
    bool _canCallDialog = true;
    bool _winAnimationRunning = false;
    bool _darkened = false;
    stage::RoutineHandle _lampFlash;
    stage::RoutineHandle _pendingRestart;
};

}  // namespace hog
