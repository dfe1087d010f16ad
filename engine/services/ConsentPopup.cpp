/*
 * Asks the player for consent once and remembers the answer in the preferences. HandleConsent
 * continues at once when a stored answer exists; otherwise it builds the dialog from a template,
 * puts it on top and fills in texts for the chosen language. Accepting stores the answer, removes
 * the dialog and then runs the waiting callback. If the dialog cannot be built, the game continues
 * and no answer is stored.
 */
#include "engine/services/ConsentPopup.h"

#include <utility>

#include "engine/assets/ContentCheck.h"
#include "engine/assets/Resources.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SortingLayers.h"
#include "engine/services/ConsentDialog.h"
#include "engine/services/ConsentTexts.h"
#include "engine/ui/Canvas.h"

namespace stage {

namespace {

// The highest order in a layer that every sort still compares safely.
constexpr int TOP_ORDER = 32767;

std::shared_ptr<ConsentTexts> LoadTexts(const std::string& language) {
    const std::string path = std::string("languages/") + language + "/" + ConsentPopup::TEXTS_ASSET;
    std::string whyMissing;
    // An asset of another type fails the cast and is treated like a missing one.
    if (auto texts = std::dynamic_pointer_cast<ConsentTexts>(Resources::LoadDataAsset(path, &whyMissing))) return texts;
    Log::Write("CONSENT", "no consent texts for \"" + language + "\": " + whyMissing);
    return nullptr;
}

}  // namespace

// Shared with the dialog's accept handler, which may outlive the pop-up.
struct ConsentPopup::State {
    // Not owned; it has to outlive the pop-up, and null means no answer can be kept.
    PreferenceStore* preferences = nullptr;
    std::string answerKey;
    Ref<Object> dialog;
    std::function<void()> onConfirmed;
};

// The later initialisers read _options because the parameter has been moved from, so _options must
// be declared before _language in the class.
ConsentPopup::ConsentPopup(Options options)
    : _options(std::move(options)),
      _language(LanguageFor(_options.language.empty() ? Platform::SystemLanguage() : _options.language)),
      _state(std::make_shared<State>()) {
    _state->preferences = _options.preferences;
    _state->answerKey = AnswerKey();
}

// The dialog, if still up, belongs to its scene and goes with it; its accept then does nothing.
ConsentPopup::~ConsentPopup() = default;

std::string ConsentPopup::LanguageFor(std::string_view code) {
    for (const char* language : ContentCheck::LANGUAGES) {
        // Matches the whole code only: "en-GB" does not match an entry "en" and gets the fallback
        // language.
        if (code == language) return language;
    }
    return FALLBACK_LANGUAGE;
}

std::string ConsentPopup::AnswerKey() const {
    const std::string appId =
        _options.applicationId.empty() ? Settings::GetString("applicationIdentifier") : _options.applicationId;
    return PreferenceStore::GlobalKey(appId, ANSWER_PREF);
}

bool ConsentPopup::HasConsent() const {
    // Only a stored 1 counts as consent; a missing key reads as 0, and without a store the answer
    // is no.
    return _options.preferences && _options.preferences->GetInt(_state->answerKey, 0) == 1;
}

bool ConsentPopup::IsShowing() const { return GetDialogObject() != nullptr; }

Object* ConsentPopup::GetDialogObject() const {
    Object* dialog = _state->dialog.Get();
    // An object waiting to be destroyed counts as gone, so a new dialog can be shown before the
    // old one has been removed.
    return dialog && !dialog->IsPendingDestroy() ? dialog : nullptr;
}

void ConsentPopup::HandleConsent(std::function<void()> onConfirmed) {
    if (HasConsent()) {
        if (onConfirmed) onConfirmed();
        return;
    }
    // Replaces a callback already waiting: if HandleConsent is called twice while the dialog is
    // up, accepting runs the second one alone.
    _state->onConfirmed = std::move(onConfirmed);
    if (IsShowing() || ShowDialog()) return;
    // Never keep the player out of the game over a broken dialog.
    Log::Write("CONSENT", "starting without asking; the next start asks again");
    // Moved out before it runs, so the callback may call HandleConsent again without its new
    // callback being lost.
    std::function<void()> confirmed = std::move(_state->onConfirmed);
    _state->onConfirmed = nullptr;
    if (confirmed) confirmed();
}

bool ConsentPopup::ShowDialog() {
    std::string whyMissing;
    const std::shared_ptr<Template> source = Resources::LoadTemplate(_options.dialogTemplate, &whyMissing);
    if (!source) {
        Log::Write("CONSENT", "cannot show the consent dialog: " + whyMissing);
        return false;
    }
    const Object& prototype = source->Prototype();
    // Checked on the prototype, so a bad template is refused before anything enters the scene. The
    // unchecked uses of both components below rely on this.
    if (!prototype.GetComponent<Canvas>() || !prototype.GetComponent<ConsentDialog>()) {
        Log::Write("CONSENT", "cannot show the consent dialog: the root of " + _options.dialogTemplate +
                                  " needs a Canvas and a ConsentDialog");
        return false;
    }
    Object* root = Resources::Instantiate(*source);
    if (!root) return false;
    auto* dialog = root->GetComponent<ConsentDialog>();
    // The instance is already in the scene, so it has to be destroyed before giving up, or a
    // dialog that cannot be answered would stay up.
    if (!dialog->GetAcceptButton()) {
        Log::Write("CONSENT", "cannot show the consent dialog: it has no accept button to leave it by");
        World::Destroy(root);
        return false;
    }

    // Modal: over every scene canvas and sprite, whatever the template says.
    auto* canvas = root->GetComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::OVERLAY);
    canvas->SetSortingLayerName(SortingLayers::Names().back());
    canvas->SetSortingOrder(TOP_ORDER);

    std::shared_ptr<ConsentTexts> texts = LoadTexts(_language);
    // The fallback is tried once, and not again when it was the first choice. With no texts at all
    // the dialog keeps its authored wording.
    if (!texts && _language != FALLBACK_LANGUAGE) texts = LoadTexts(FALLBACK_LANGUAGE);
    if (texts) dialog->ShowTexts(*texts);

    // Weak, so the dialog does not keep the state alive: once the pop-up is destroyed, lock()
    // fails and accepting does nothing.
    std::weak_ptr<State> weak = _state;
    dialog->SetOnAccepted([weak] {
        // Holds the state until the handler ends, even if the confirmed callback destroys the
        // pop-up.
        const std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        // The answer is stored before the game continues, so HasConsent() is already true in the
        // callback. A failed write is logged and the player still goes on.
        if (!state->preferences || !state->preferences->SetInt(state->answerKey, 1)) {
            Log::Write("CONSENT", "the answer could not be kept; the next start asks again");
        }
        if (Object* shown = state->dialog.Get()) World::Destroy(shown);
        // Cleared before the callback, so IsShowing() is false by the time it runs.
        state->dialog = {};
        Log::Write("CONSENT", "the player accepted");
        std::function<void()> confirmed = std::move(state->onConfirmed);
        state->onConfirmed = nullptr;
        if (confirmed) confirmed();
    });
    // Set once nothing can fail any more, so an attempt that was given up never counts as showing.
    _state->dialog = root;
    Log::Write("CONSENT", "asking for consent in \"" + _language + "\"");
    return true;
}

}  // namespace stage
