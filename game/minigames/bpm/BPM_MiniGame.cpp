/*
 * Links the meter and the paper list into a loop through their callbacks. A press opens the meter,
 * its OnMeasurementComplete opens the list, and the list's OnSelectionComplete leads either to Win
 * or back to the meter. The callbacks hold a Ref to the minigame and look it up when they run, so
 * they do nothing once it is gone. IsCompleted stops the loop after a win.
 */
#include "game/minigames/bpm/BPM_MiniGame.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/BlackBackgroundAnimation.h"
#include "game/minigames/bpm/BPM.h"
#include "game/minigames/bpm/PaperList.h"

namespace hog {

void BPM_MiniGame::Describe(stage::Schema<BPM_MiniGame>& s) {
    s.Field("_minigame", &BPM_MiniGame::_minigame);
    s.Field("_results", &BPM_MiniGame::_results);
    s.Field("BPM_Tool", &BPM_MiniGame::BPM_Tool);
    s.Field("_paperList", &BPM_MiniGame::_paperList);
    s.Field("_blackImage", &BPM_MiniGame::_blackImage);
    s.Method("SkipMinigame", &BPM_MiniGame::SkipMinigame);
}

void BPM_MiniGame::Start() {
    stage::Ref<BPM_MiniGame> self(this);
    // The meter raises this each time it has closed, so one hookup serves repeated measurements
    // too.
    if (BPM* meter = BPM_Tool.Get()) {
        meter->OnMeasurementComplete = [self] {
            if (BPM_MiniGame* game = self.Get()) game->OpenPaperList();
        };
    }
    BeginMinigame([self] {
        if (BPM_MiniGame* game = self.Get()) game->Win();
    });
}

void BPM_MiniGame::OnEnable() {
    stage::Ref<BPM_MiniGame> self(this);
    if (PaperList* list = _paperList.Get()) {
        list->OnSelectionComplete = [self](bool done) {
            if (BPM_MiniGame* game = self.Get()) game->RegisterSelectionResults(done);
        };
    }
}

// Undoes what OnEnable set, so a disabled minigame gets no selection results; enabling it again
// restores the link.
void BPM_MiniGame::OnDisable() {
    if (PaperList* list = _paperList.Get()) list->OnSelectionComplete = nullptr;
}

// The background appears only on this first opening; a repeated measurement goes straight to the
// meter's OpenDialog and does not start it again.
void BPM_MiniGame::OnPointerDown(const stage::Pointer&) {
    if (!AcceptsInput()) return;
    if (BPM* meter = BPM_Tool.Get()) meter->OpenDialog();
    if (BlackBackgroundAnimation* black = _blackImage.Get()) {
        black->GetObject()->SetActive(true);
        black->Appear(BACKGROUND_SECONDS);
    }
    // The closed meter is opened once; later measurements reopen the meter itself.
    if (auto* collider = GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
}

void BPM_MiniGame::OpenPaperList() {
    if (IsCompleted()) return;
    if (PaperList* list = _paperList.Get()) list->OpenDialog();
}

void BPM_MiniGame::RegisterSelectionResults(bool done) {
    if (IsCompleted()) return;
    if (done) {
        Win();
        return;
    }
    PaperList* list = _paperList.Get();
    stage::Ref<BPM> meter = BPM_Tool;
    // Handed to the list as its closing callback, so the meter opens only after the list has been
    // reset and hidden. Without a list it runs at once.
    auto measureAgain = [meter] {
        if (BPM* m = meter.Get()) m->OpenDialog();
    };
    if (list) {
        list->CloseDialog(std::move(measureAgain));
    } else {
        measureAgain();
    }
}

// Reached from a right selection, from SkipMinigame and from the callback given to BeginMinigame.
// BeginCompletion has to agree before anything is ended, shown or handed over.
void BPM_MiniGame::Win() {
    if (!BeginCompletion()) return;
    HideConversationPanel();
    EndMinigame();
    stage::Object* results = _results.Get();
    if (results) results->SetActive(true);
    // The minigame's own object stands in when _minigame is not set; results may be null here.
    HandOverPrize(_minigame.Get() ? _minigame.Get() : GetObject(), results);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BPM_MiniGame, "BPM_MiniGame")
