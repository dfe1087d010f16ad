#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/IDownloadWarnings.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Object;
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The warning over a failed foreground download: one panel for each reason (no internet
// connection, something went wrong, not enough space), a retry that repeats the request and a
// close that goes back to the packages screen. Lives on a surviving object of its own, so the
// warning flag is cleared by every retry and close whatever the dialog's layout; background
// prefetches never raise it.
class WarningDialogsController : public stage::Component, public IDownloadWarnings {
public:
    static void Describe(stage::Schema<WarningDialogsController>& s);

    static inline stage::Ref<WarningDialogsController> Instance;
    static inline bool sThereIsAnError = false;

    void ShowDialog(ErrorCode errorCode);
    void OnCloseButtonClicked();
    void OnRetryButtonClicked();

    bool ThereIsAnError() const override { return sThereIsAnError; }
    bool IsDialogShown() const;
    // The reason whose panel shows; meaningful while the dialog is up.
    ErrorCode GetErrorCode() const { return _errorCode; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HideAll();
    // The words of the current language into the panels and buttons.
    void ApplyTexts();

    // Configuration
    stage::Ref<stage::Object> _dialog;
    stage::Ref<stage::Object> _noInternetConnectionDialog;
    stage::Ref<stage::Object> _somethingWentWrongDialog;
    stage::Ref<stage::Object> _notEnoughSpaceDialog;
    // Labels the texts go into, and where each language keeps them (after "languages/<code>").
    stage::Ref<stage::Text> _noInternetTitle, _noInternetText;
    stage::Ref<stage::Text> _somethingWrongTitle, _somethingWrongText;
    stage::Ref<stage::Text> _notEnoughSpaceTitle, _notEnoughSpaceText;
    stage::Ref<stage::Text> _retryLabel, _closeLabel;
    std::string _textsPath = "/Loading/WarningTexts";

    // Run-time state
    ErrorCode _errorCode = ErrorCode::NO_INTERNET_CONNECTION;
};

}  // namespace hog
