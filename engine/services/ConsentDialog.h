#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {

class Button;
class ConsentTexts;
class Text;
template <class T>
class Schema;

// The root of the consent dialog's template: it knows the dialog's labels and buttons, so the
// artists can lay the dialog out as they like. The two link buttons open the addresses that
// the named build settings hold; the accept button reports to whoever showed the dialog. Shown
// over a scene that has no camera (the first scene has none), it turns its own backdrop camera
// on, since nothing is drawn without one.
class ConsentDialog : public Component {
public:
    static void Describe(Schema<ConsentDialog>& s);

    // Fills the labels; an empty text leaves the label as authored.
    void ShowTexts(const ConsentTexts& texts);
    void SetOnAccepted(std::function<void()> onAccepted) { _onAccepted = std::move(onAccepted); }

    void OpenTerms();
    void OpenPrivacy();
    void Accept();

    Button* GetAcceptButton() const;

protected:
    void Awake() override;

private:
    // Configuration
    Ref<Text> title;
    Ref<Text> body;
    Ref<Text> termsLabel;
    Ref<Text> privacyLabel;
    Ref<Text> acceptLabel;
    Ref<Button> termsButton;
    Ref<Button> privacyButton;
    Ref<Button> acceptButton;
    Ref<Object> backdropCamera;
    std::string termsAddressSetting = "storePageAddress";
    std::string privacyAddressSetting = "privacyPolicyAddress";

    // Run-time state
    std::function<void()> _onAccepted;
};

}  // namespace stage
