/*
 * Types text onto a label by rewriting the whole string as time passes, with the part not yet due
 * wrapped in a transparent colour tag. ShowText wraps the label's setter and passes it to Make,
 * which registers an action; Invoke later starts the Reveal coroutine on the label, and reaching
 * the end of the text runs the completion callbacks. A single static registry ties labels to their
 * actions, so KillActions can find the routines to stop. Positions are counted in characters and
 * turned into byte offsets where the string is cut.
 */
#include "game/story/TextRevealExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/WorldText.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

namespace hog {
namespace {

// The raw key serves for comparison and is not dereferenced; the handle beside it tells whether
// the label still exists.
struct LabelEntry {
    stage::Component* key = nullptr;
    stage::Ref<stage::Component> label;
    std::vector<std::shared_ptr<TextRevealAction>> actions;
};

std::vector<LabelEntry>& Registry() {
    static std::vector<LabelEntry> labelActions;
    return labelActions;
}

// The entry of a live label; entries of labels that are gone are dropped on the way.
LabelEntry* Find(stage::Component* label) {
    auto& all = Registry();
    // Erasing shifts later entries, so a LabelEntry pointer from an earlier Find must not be used
    // after another call.
    std::erase_if(all, [](const LabelEntry& e) { return !e.label.Get(); });
    for (auto& e : all) {
        if (e.key == label && e.label.Get() == label) return &e;
    }
    return nullptr;
}

// Keeps the divisor in Reveal above zero: 0, -1 and NaN all come back as 0.03.
float UsableDelay(float delay) { return (std::isfinite(delay) && delay > 0) ? delay : TextRevealExtensions::DEFAULT_DELAY; }

bool IsTagStart(const std::string& text, size_t index) { return stage::Utf8::CodePointAt(text, index) == U'<'; }

// The tag flag once the character at index has been looked at: on from "<", off again at ">".
bool TagFlagAfter(const std::string& text, size_t index, bool inTag) {
    // A position without a character reads as a space, which leaves the flag as it was.
    const char32_t c = stage::Utf8::CodePointAt(text, index).value_or(U' ');
    if (inTag || c == U'<') return c != U'>';
    return false;
}

void RunCompletion(TextRevealActionSettings& settings) {
    // A callback may start the next reveal on the same label: run a copy.
    const std::vector<std::function<void()>> callbacks = settings.OnComplete;
    // An empty std::function throws when called, so it is passed over.
    for (const auto& callback : callbacks) {
        if (callback) callback();
    }
}

// Kept alive by the routine while it runs; a stopped routine never reaches the completion.
stage::Routine Reveal(stage::Ref<stage::Component> label, std::function<void(std::string)> setText,
                      std::string text, float delay, std::shared_ptr<TextRevealAction> owner) {
    const size_t n = stage::Utf8::Length(text);
    // A text of no or one character skips the loop: it is set whole and completed without waiting
    // for a frame.
    if (n > 1) {
        size_t index = 0;
        float accumulated = 0;
        // A text that opens with a tag starts inside it.
        bool inTag = IsTagStart(text, 0);
        // Nothing is written until the first character is due, so the label keeps its earlier text
        // until then.
        co_await stage::NextFrame();
        while (label.Get()) {
            accumulated += stage::Time::DeltaTime();
            size_t due = 0;
            if (accumulated >= delay) {
                // A long frame makes several characters due at once; one division, not a loop
                // per character, so a tiny delay cannot spin.
                const double steps = std::floor(double(accumulated) / double(delay));
                // With a delay of 0.03 and 0.1 s gathered, three characters are due and 0.01 s is
                // carried over. The cap at n comes before the cast, because a double too large for
                // size_t has no defined conversion.
                due = steps >= double(n) ? n : size_t(steps);
                accumulated -= float(double(due) * double(delay));
                if (accumulated < 0) accumulated = 0;
            }
            // The tag flag follows every character passed over, so a jump never lands inside a
            // tag unnoticed.
            const size_t target = std::min(index + due, n);
            // Covers just the characters between the old and new positions; the one at the new
            // position is looked at further down. From index 2 with three due, this loop takes 3
            // and 4, and 5 follows below.
            for (size_t i = index + 1; i < target && i < n - 1; ++i) inTag = TagFlagAfter(text, i, inTag);
            index = target;
            // Reaching the last character ends the loop, since the full text is about to be set:
            // five characters take four delays.
            if (index >= n - 1) break;
            if (due > 0) {
                const bool wasInTag = inTag;
                inTag = TagFlagAfter(text, index, inTag);
                // Cutting inside a tag, or right before one, is skipped and the label keeps its
                // previous state. Tag characters still use up their delay like visible ones.
                if (!wasInTag && !IsTagStart(text, index)) setText(TextRevealExtensions::PartlyShown(text, index));
            }
            co_await stage::NextFrame();
        }
        // With the label gone the callbacks do not run; the next Find drops its registry entry.
        if (!label.Get()) co_return;
    }
    setText(text);
    // The first callback drops the registry's reference to the action, so owner is what keeps
    // these settings alive during the call.
    RunCompletion(owner->ActionSettings);
}

}  // namespace

TextRevealAction::TextRevealAction(stage::Ref<stage::Component> label, Start start)
    : _label(label), action(std::move(start)) {}

// The action must already be held by a shared_ptr, or shared_from_this throws. An action with an
// empty start counts as invoked but never runs.
void TextRevealAction::Invoke() {
    if (_invoked) return;
    _invoked = true;
    if (action) _actionRoutine = action(shared_from_this());
}

// An action not yet invoked has no routine to stop and can still be started afterwards.
void TextRevealAction::KillAction(stage::Component* host) {
    if (host && _actionRoutine) host->StopRoutine(_actionRoutine);
}

bool TextRevealAction::IsRunning() const { return _actionRoutine && stage::RoutineScheduler::IsRunning(_actionRoutine); }

// "Hello" at index 2 becomes "He", the opening tag, "llo" and the closing tag.
std::string TextRevealExtensions::PartlyShown(const std::string& text, size_t index) {
    const size_t split = stage::Utf8::ByteOffset(text, index);
    return text.substr(0, split) + HIDDEN_OPEN + text.substr(split) + HIDDEN_CLOSE;
}

std::shared_ptr<TextRevealAction> TextRevealExtensions::ShowText(stage::Text* label, std::string text, float delay,
                                                                 ShowTextMode mode) {
    // The setter holds a handle and looks the label up at each write, so a write after the label
    // has gone does nothing.
    stage::Ref<stage::Text> ref(label);
    return Make(label, [ref](std::string s) { if (stage::Text* l = ref.Get()) l->SetText(std::move(s)); },
                std::move(text), delay, mode);
}

std::shared_ptr<TextRevealAction> TextRevealExtensions::ShowText(stage::WorldText* label, std::string text,
                                                                 float delay, ShowTextMode mode) {
    stage::Ref<stage::WorldText> ref(label);
    return Make(label, [ref](std::string s) { if (stage::WorldText* l = ref.Get()) l->SetText(std::move(s)); },
                std::move(text), delay, mode);
}

std::shared_ptr<TextRevealAction> TextRevealExtensions::Make(stage::Component* label,
                                                             std::function<void(std::string)> setText,
                                                             std::string text, float delay, ShowTextMode mode) {
    stage::Ref<stage::Component> ref(label);
    // The caller still gets an action, so chained calls need no null check, but it is not
    // registered and its callbacks never run.
    if (!label || mode != ShowTextMode::CharacterFixedPosition) {
        if (label) stage::Log::Write("STORY", "a text reveal in a mode other than the fixed-position one starts nothing");
        return std::make_shared<TextRevealAction>(ref, nullptr);
    }
    const float d = UsableDelay(delay);
    auto action = std::make_shared<TextRevealAction>(
        ref, [ref, setText = std::move(setText), text = std::move(text), d](std::shared_ptr<TextRevealAction> self) {
            stage::Component* host = ref.Get();
            if (!host) return stage::RoutineHandle{};
            return host->StartRoutine(Reveal(ref, setText, text, d, std::move(self)));
        });
    AddAction(label, action);
    // This callback is stored inside the action itself; a shared_ptr here would form a cycle and
    // the action would never be freed.
    std::weak_ptr<TextRevealAction> weak = action;
    // Being added first, this runs before the caller's callbacks, which therefore find the
    // finished action already off the label's list.
    action->ActionSettings.OnComplete.push_back([ref, weak] {
        std::shared_ptr<TextRevealAction> self = weak.lock();
        if (self) RemoveAction(ref.Get(), self.get());
    });
    return action;
}

std::shared_ptr<TextRevealAction> TextRevealExtensions::SetActionMode(std::shared_ptr<TextRevealAction> action,
                                                                      ActionMode mode) {
    if (action) action->ActionSettings.Action_Mode = mode;
    return action;
}

// A null action is passed through. A callback added after RunCompletion has taken its copy is not
// run.
std::shared_ptr<TextRevealAction> TextRevealExtensions::OnComplete(std::shared_ptr<TextRevealAction> action,
                                                                   std::function<void()> callback) {
    if (action) action->ActionSettings.OnComplete.push_back(std::move(callback));
    return action;
}

void TextRevealExtensions::KillActions(stage::Component* label) {
    LabelEntry* entry = label ? Find(label) : nullptr;
    if (!entry) return;
    for (const auto& action : entry->actions) action->KillAction(label);
}

// Returns a copy, so the caller may add or remove actions while walking it.
std::vector<std::shared_ptr<TextRevealAction>> TextRevealExtensions::GetActions(stage::Component* label) {
    LabelEntry* entry = label ? Find(label) : nullptr;
    return entry ? entry->actions : std::vector<std::shared_ptr<TextRevealAction>>{};
}

void TextRevealExtensions::AddAction(stage::Component* label, std::shared_ptr<TextRevealAction> action) {
    if (!label || !action) return;
    LabelEntry* entry = Find(label);
    if (!entry) {
        Registry().push_back(LabelEntry{label, stage::Ref<stage::Component>(label), {}});
        entry = &Registry().back();
    }
    // Reveals that were started and then stopped never complete; dropping them here keeps a
    // label that is skipped line after line from collecting them without end.
    std::erase_if(entry->actions, [](const auto& a) { return a->WasInvoked() && !a->IsRunning(); });
    entry->actions.push_back(std::move(action));
}

// An entry left without actions is erased too; that invalidates the iterator, hence the immediate
// return.
void TextRevealExtensions::RemoveAction(stage::Component* label, const TextRevealAction* action) {
    auto& all = Registry();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->key != label) continue;
        std::erase_if(it->actions, [action](const auto& a) { return a.get() == action; });
        if (it->actions.empty()) all.erase(it);
        return;
    }
}

// Running reveals carry on, since their routines own their actions, but KillActions can no longer
// find them.
void TextRevealExtensions::Reset() { Registry().clear(); }

}  // namespace hog
