#include "game/cutscenes/ContinueButton.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/analytics/EventsLogger.h"
#include "game/cutscenes/Cutscene.h"
#include "game/flow/LevelLoaderManager.h"

namespace hog {

void ContinueButton::Describe(stage::Schema<ContinueButton>& s) { s.Method("Continue", &ContinueButton::Continue); }

void ContinueButton::OnPointerDown(const stage::Pointer&) { Continue(); }

void ContinueButton::Continue() {
    // The scene is on its way out: a second press must not queue the part's end twice.
    if (_pressed) return;
    _pressed = true;
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (flow) {
        flow->AddAction(EndedPart());
        flow->LoadPackagesScreen();
    } else {
        stage::Log::Write("CUTSCENE", "no scene flow; the end screen stays");
    }
    Cutscene::sIsCutsceneStarted = false;
    EventsLogger::LogEvent(EventName());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ContinueButton, "ContinueButton")
