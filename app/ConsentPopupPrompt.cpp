/*
 * The pop-up is built once from the options, and a consent request goes straight to it.
 */
#include "app/ConsentPopupPrompt.h"

#include <utility>

namespace hog {

ConsentPopupPrompt::ConsentPopupPrompt(stage::ConsentPopup::Options options) : _popup(std::move(options)) {}

void ConsentPopupPrompt::HandleConsent(std::function<void()> onConfirmed) {
    _popup.HandleConsent(std::move(onConfirmed));
}

}  // namespace hog
