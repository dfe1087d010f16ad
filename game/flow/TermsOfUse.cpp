/*
 * Runs the consent step and then loads the next scene, either from the prompt's callback or at
 * once when no prompt was set. SetConsentPrompt has to be called before Start, which reads the
 * shared prompt a single time.
 */
#include "game/flow/TermsOfUse.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/IConsentPrompt.h"

namespace hog {

namespace {

std::shared_ptr<IConsentPrompt>& Prompt() {
    static std::shared_ptr<IConsentPrompt> sPrompt;
    return sPrompt;
}

}  // namespace

void TermsOfUse::Describe(stage::Schema<TermsOfUse>& s) { s.State("isATTCompleted", &TermsOfUse::isATTCompleted); }

void TermsOfUse::SetConsentPrompt(std::shared_ptr<IConsentPrompt> prompt) { Prompt() = std::move(prompt); }

void TermsOfUse::Start() {
    std::shared_ptr<IConsentPrompt> prompt = Prompt();
    if (!prompt) {
        stage::Log::Write("CONSENT", "no consent pop-up in this build; starting without asking");
        OnConsentConfirmed();
        return;
    }
    // The answer may come after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    stage::Ref<TermsOfUse> self(this);
    prompt->HandleConsent([self] {
        if (TermsOfUse* terms = self.Get()) terms->OnConsentConfirmed();
    });
}

void TermsOfUse::OnConsentConfirmed() {
    // A repeated confirmation must not load the scene twice.
    if (isATTCompleted) return;
    isATTCompleted = true;
    // Straight to the start-up choice, without the loading screen.
    if (!stage::SceneManager::LoadScene(NEXT_SCENE_NAME)) {
        stage::Log::Write("FLOW", std::string("cannot load ") + NEXT_SCENE_NAME);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::TermsOfUse, "TermsOfUse")
