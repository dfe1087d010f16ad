#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace stage {

class ConsentDialog;
class Object;
class PreferenceStore;

// Our consent pop-up: at the first start it shows a modal dialog over the current scene (the
// "Consent/ConsentDialog" template on an overlay canvas above everything else) with the terms
// and privacy links and an accept button, in the system language's texts. The player's accept
// is kept in the preference store, so later starts confirm at once without asking again.
class ConsentPopup {
public:
    static constexpr const char* DIALOG_TEMPLATE = "Consent/ConsentDialog";
    // Under "languages/<code>/".
    static constexpr const char* TEXTS_ASSET = "Consent/ConsentTexts";
    // Global key of the stored answer: 1 once the player accepted.
    static constexpr const char* ANSWER_PREF = "CONSENT_ACCEPTED_PREF";
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    struct Options {
        // Where the answer is kept; without a store the dialog is shown at every start.
        PreferenceStore* preferences = nullptr;
        // Front of the answer's global key; empty: the settings' application identifier.
        std::string applicationId;
        // A language code; empty: the system language.
        std::string language;
        std::string dialogTemplate = DIALOG_TEMPLATE;
    };

    explicit ConsentPopup(Options options);
    ~ConsentPopup();
    ConsentPopup(const ConsentPopup&) = delete;
    ConsentPopup& operator=(const ConsentPopup&) = delete;

    // Calls back once the player has confirmed: at once when an earlier start kept the answer,
    // else when the dialog's accept button is pressed. Asking while the dialog is up keeps the
    // one dialog and calls the newest callback. A dialog that cannot be built is logged and
    // start-up goes on without keeping an answer, so the next start asks again.
    void HandleConsent(std::function<void()> onConfirmed);

    bool HasConsent() const;
    bool IsShowing() const;
    // The dialog on screen, or null.
    Object* GetDialogObject() const;
    // The language the dialog's texts are in: the asked one when the game has it, else English.
    const std::string& GetLanguage() const { return _language; }
    std::string AnswerKey() const;

    // One of the game's ten languages for a language code ("pt" → "pt"; "nl", "" → "en").
    static std::string LanguageFor(std::string_view code);

private:
    struct State;
    bool ShowDialog();

    Options _options;
    std::string _language;
    std::shared_ptr<State> _state;
};

}  // namespace stage
