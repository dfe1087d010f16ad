#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Component;
class Text;
class WorldText;
}  // namespace stage

namespace hog {

enum class ShowTextMode { Default = 0, CharacterFixedPosition = 1 };
enum class ActionMode { Linear = 0 };

struct TextRevealActionSettings {
    // Runs once when the reveal has shown the whole text: the registry's clean-up first, then
    // the callbacks in the order they were added. A stopped reveal never runs it.
    std::vector<std::function<void()>> OnComplete;
    ActionMode Action_Mode = ActionMode::Linear;
};

// One reveal of a text on a label, made by ShowText and started by Invoke.
class TextRevealAction : public std::enable_shared_from_this<TextRevealAction> {
public:
    // Starts the routine of the reveal for this action (kept alive by the routine while it runs).
    using Start = std::function<stage::RoutineHandle(std::shared_ptr<TextRevealAction>)>;

    TextRevealAction(stage::Ref<stage::Component> label, Start action);

    // Starts the reveal as a routine on the label's own object (once; later calls do nothing).
    void Invoke();
    // Stops the reveal's routine if it runs on this component.
    void KillAction(stage::Component* host);
    bool IsRunning() const;
    bool WasInvoked() const { return _invoked; }

    TextRevealActionSettings ActionSettings;

private:
    stage::Ref<stage::Component> _label;
    Start action;
    stage::RoutineHandle _actionRoutine;
    bool _invoked = false;
};

// Typed-text reveals over rich-text labels (interface labels and world texts): characters become
// visible one by one at a fixed delay while the hidden rest is laid out transparent, so no line
// moves; tags are never split. Every label keeps the list of its reveals so a skip can stop them
// all at once.
class TextRevealExtensions {
public:
    // A delay that is not a positive finite number reads as this.
    static constexpr float DEFAULT_DELAY = 0.03f;
    static constexpr const char* HIDDEN_OPEN = "<color=#00000000>";
    static constexpr const char* HIDDEN_CLOSE = "</color>";

    // Makes (not starts) a reveal of text on the label and registers it under the label. Only the
    // fixed-position mode reveals; an action made in another mode starts nothing when invoked.
    static std::shared_ptr<TextRevealAction> ShowText(stage::Text* label, std::string text, float delay,
                                                      ShowTextMode mode);
    static std::shared_ptr<TextRevealAction> ShowText(stage::WorldText* label, std::string text, float delay,
                                                      ShowTextMode mode);
    static std::shared_ptr<TextRevealAction> SetActionMode(std::shared_ptr<TextRevealAction> action, ActionMode mode);
    static std::shared_ptr<TextRevealAction> OnComplete(std::shared_ptr<TextRevealAction> action,
                                                        std::function<void()> callback);

    // Stops every reveal registered for the label; the label keeps what it showed last.
    static void KillActions(stage::Component* label);
    static std::vector<std::shared_ptr<TextRevealAction>> GetActions(stage::Component* label);
    static void AddAction(stage::Component* label, std::shared_ptr<TextRevealAction> action);
    static void RemoveAction(stage::Component* label, const TextRevealAction* action);

    // The label's text while the character at index is the first hidden one.
    static std::string PartlyShown(const std::string& text, size_t index);
    // Clears the registry (tests).
    static void Reset();

private:
    static std::shared_ptr<TextRevealAction> Make(stage::Component* label, std::function<void(std::string)> setText,
                                                  std::string text, float delay, ShowTextMode mode);
};

}  // namespace hog
