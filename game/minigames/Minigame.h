#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

namespace stage {
class AudioSource;
class Object;
struct Pointer;
}  // namespace stage

namespace hog {

// What every minigame controller shares: the hand-over with the episode (start with the skip
// action, the end with its conversation, the prize collected as the revealed word), a busy flag
// that drops input while the minigame animates, a completion that runs once whether the puzzle
// was solved or skipped, the wrong-move messages and the sounds under the effects switch.
// A controller derives from it and calls these steps in its own order.
class Minigame : public stage::Component {
public:
    bool IsBusy() const { return _busy; }
    bool IsCompleted() const { return _completed; }
    bool IsStarted() const { return _started; }

    // The running minigame, if any: only one runs at a time.
    static Minigame* Running() { return sRunning.Get(); }

    // Resource paths of a message conversation by its id ("/Conversations/...").
    static std::string MasterConversationPath(const std::string& id);
    static std::string LocalizedConversationPath(const std::string& id);

    // Input reaches the pieces: started, not busy, not completed, not on an interface element.
    bool AcceptsInput() const;

    // Steps of the closing sequence.
    static void HideConversationPanel();
    static void ShowPrizeAsClue(stage::Object* prize);
    static void ToolWordIsAvailable();
    // Hides the minigame's root, keeps the prize in the scene and collects it as the word
    // revealed by the minigame.
    static void HandOverPrize(stage::Object* minigameRoot, stage::Object* prize);

    // A message on the given panel (the episode's own when null), English master and the
    // player's language.
    static void ShowMessageConversation(const std::string& id, stage::Object* panel,
                                        std::function<void()> onClosed = {});
    static void PlaySound(const stage::Ref<stage::AudioSource>& source);
    // Where the pointer is in the world at depth 0.
    static stage::Vec3 PointerWorld(const stage::Pointer& pointer);

protected:
    void OnDestroy() override;

    // The episode's end moment: the skip control goes; next runs once the end conversation
    // closes, or at once when none shows.
    void EndMinigame(std::function<void()> next = {});

    // Start: the episode takes the scene's input and camera away and offers the skip, which
    // runs onSkip once (unless the minigame has completed by then).
    void BeginMinigame(std::function<void()> onSkip);
    // The start conversation of the episode, if one shows, runs first; next runs when it closes,
    // or at once when the episode has none.
    void AfterStartConversation(std::function<void()> next);
    // True the first time only: solving and skipping share one completion.
    bool BeginCompletion();
    void SetBusy(bool busy) { _busy = busy; }

private:
    static inline stage::Ref<Minigame> sRunning;
    bool _busy = false;
    bool _completed = false;
    bool _started = false;
};

}  // namespace hog
