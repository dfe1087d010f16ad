/*
 * Compares the parts' positions pair by pair after each release and, when all pairs lie together,
 * plays the completion. A solved face and a skip both go through StartCompletedAnimation, which
 * lets one completion through. The Completion routine then locks the parts, swaps them for the
 * finished picture, waits a moment and hands over the prize. Start has to record the parts'
 * positions before any drag, because the completion puts them back there.
 */
#include "game/minigames/identikit/PhotorobotManager.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/identikit/PhotoPairs.h"
#include "game/minigames/identikit/PhotoPart.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void PhotorobotManager::Describe(stage::Schema<PhotorobotManager>& s) {
    s.Field("buttonsRightOrder", &PhotorobotManager::buttonsRightOrder);
    s.Field("allParts", &PhotorobotManager::allParts);
    s.Field("rightPhotoParts", &PhotorobotManager::rightPhotoParts);
    s.Field("rightPhoto", &PhotorobotManager::rightPhoto);
    s.Field("SmithPhoto", &PhotorobotManager::SmithPhoto);
    s.Field("_minigame", &PhotorobotManager::_minigame);
    s.Field("_winSound", &PhotorobotManager::_winSound);
    s.Field("_dragSound", &PhotorobotManager::_dragSound);
    s.Method("SkipMinigame", &PhotorobotManager::SkipMinigame);
}

void PhotorobotManager::Start() {
    startPositions.clear();
    // A missing part still takes a slot, so index i means the same part in both lists.
    for (const auto& ref : allParts) startPositions.push_back(ref.Get() ? ref->GetTransform().GetPosition() : stage::Vec3{});
    // The skip callback holds a handle, not this pointer, and does nothing once the manager is
    // gone.
    stage::Ref<PhotorobotManager> self(this);
    BeginMinigame([self] {
        if (PhotorobotManager* manager = self.Get()) manager->SkipMinigame();
    });
}

void PhotorobotManager::OnPieceDragged() { PlaySound(_dragSound); }

std::vector<stage::Vec3> PhotorobotManager::PairPositions() const {
    std::vector<stage::Vec3> positions;
    for (const auto& ref : buttonsRightOrder) {
        // A missing object keeps its pair from ever counting.
        const stage::Object* o = ref.Get();
        positions.push_back(o ? o->GetTransform().GetPosition() : stage::Vec3{1e6f, 1e6f, 0});
    }
    return positions;
}

int PhotorobotManager::PairsInPlace() const { return PhotoPairs::PairsInPlace(PairPositions()); }

bool PhotorobotManager::CheckRightOrder() {
    // Another release after completion reports false and starts nothing.
    if (IsCompleted() || !PhotoPairs::AllInPlace(PairPositions())) return false;
    StartCompletedAnimation();
    return true;
}

void PhotorobotManager::SkipMinigame() { StartCompletedAnimation(); }

void PhotorobotManager::StartCompletedAnimation() {
    // A win and a skip can both arrive; the later one stops here.
    if (!BeginCompletion()) return;
    // Busy is set before the routine starts, so it already holds during the routine's first steps.
    SetBusy(true);
    StartRoutine(Completion());
}

stage::Routine PhotorobotManager::Completion() {
    HideConversationPanel();
    PlaySound(_winSound);
    for (size_t i = 0; i < allParts.size(); ++i) {
        stage::Object* part = allParts[i].Get();
        if (!part) continue;
        // Parts go back to where they lay at Start. The size check covers a completion begun
        // before Start filled the list.
        if (i < startPositions.size()) part->GetTransform().SetPosition(startPositions[i]);
        if (auto* drag = part->GetComponent<PhotoPart>()) {
            // A founded part ignores presses and drags for as long as the component still exists.
            drag->SetFounded(true);
            stage::World::Destroy(drag);
        }
        if (auto* collider = part->GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
    }
    for (const auto& ref : rightPhotoParts) SetShown(ref.Get(), false);
    ShowPrizeAsClue(rightPhoto.Get());
    SetShown(SmithPhoto.Get(), true);
    // The finished picture stays in view for HAND_OVER_DELAY, half a second, before the minigame
    // ends.
    co_await stage::Wait(HAND_OVER_DELAY);
    EndMinigame();
    // Without a configured _minigame, this object stands in as the root.
    stage::Object* root = _minigame.Get() ? _minigame.Get() : GetObject();
    HandOverPrize(root, rightPhoto.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PhotorobotManager, "PhotorobotManager")
