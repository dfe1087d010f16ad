/*
 * Connects the dialog's labels and buttons to behaviour. Awake attaches the button listeners,
 * ShowTexts replaces the authored wording, and the link buttons open addresses looked up in the
 * build settings. Accepting hands control to a callback set by whoever showed the dialog, which is
 * also left to close it.
 */
#include "engine/services/ConsentDialog.h"

#include "engine/assets/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/services/ConsentTexts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace stage {

namespace {

void Fill(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get(); t && !text.empty()) t->SetText(text);
}

void OpenSetting(const std::string& setting) {
    // Looked up on each tap; with no address the tap is logged and nothing opens.
    const std::string address = Settings::GetString(setting);
    if (address.empty()) {
        Log::Write("CONSENT", "the build settings have no address \"" + setting + "\" to open");
        return;
    }
    Platform::OpenUrl(address);
}

}  // namespace

void ConsentDialog::Describe(Schema<ConsentDialog>& s) {
    // Each name is a string separate from the C++ member, so a member can be renamed without
    // changing the name it is described by.
    s.Field("title", &ConsentDialog::title);
    s.Field("body", &ConsentDialog::body);
    s.Field("termsLabel", &ConsentDialog::termsLabel);
    s.Field("privacyLabel", &ConsentDialog::privacyLabel);
    s.Field("acceptLabel", &ConsentDialog::acceptLabel);
    s.Field("termsButton", &ConsentDialog::termsButton);
    s.Field("privacyButton", &ConsentDialog::privacyButton);
    s.Field("acceptButton", &ConsentDialog::acceptButton);
    s.Field("backdropCamera", &ConsentDialog::backdropCamera);
    s.Field("termsAddressSetting", &ConsentDialog::termsAddressSetting);
    s.Field("privacyAddressSetting", &ConsentDialog::privacyAddressSetting);
}

void ConsentDialog::Awake() {
    Ref<ConsentDialog> self(this);
    auto wire = [&self](const Ref<Button>& button, void (ConsentDialog::*action)()) {
        if (Button* b = button.Get()) {
            // The listener keeps its own copy of the reference, because wire's captured one ends
            // with Awake. If the dialog is gone by the time of a tap, Get() gives null and nothing
            // runs.
            b->AddListener([self, action] {
                if (ConsentDialog* dialog = self.Get()) (dialog->*action)();
            });
        }
    };
    wire(termsButton, &ConsentDialog::OpenTerms);
    wire(privacyButton, &ConsentDialog::OpenPrivacy);
    wire(acceptButton, &ConsentDialog::Accept);
    // Checked once, here: a scene that already has a main camera keeps it, and the backdrop stays
    // as authored.
    if (Object* backdrop = backdropCamera.Get(); backdrop && !Camera::Main()) backdrop->SetActive(true);
}

void ConsentDialog::ShowTexts(const ConsentTexts& texts) {
    Fill(title, texts.title);
    Fill(body, texts.body);
    Fill(termsLabel, texts.termsLink);
    Fill(privacyLabel, texts.privacyLink);
    Fill(acceptLabel, texts.accept);
}

// Null when the template assigns no accept button; the pop-up checks this before it lets the
// dialog stay.
Button* ConsentDialog::GetAcceptButton() const { return acceptButton.Get(); }

void ConsentDialog::OpenTerms() { OpenSetting(termsAddressSetting); }

void ConsentDialog::OpenPrivacy() { OpenSetting(privacyAddressSetting); }

void ConsentDialog::Accept() {
    // Once: a second tap while the dialog is going away asks nothing more.
    std::function<void()> onAccepted = std::move(_onAccepted);
    // A moved-from std::function has no guaranteed value, so it is emptied explicitly. Running the
    // local copy also keeps the callback alive if it replaces the handler.
    _onAccepted = nullptr;
    if (onAccepted) onAccepted();
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::ConsentDialog, "ConsentDialog")
