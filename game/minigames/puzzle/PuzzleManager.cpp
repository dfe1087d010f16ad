/*
 * Tracks which torn pieces are joined and plays the ending when the sheet is whole. Start puts
 * each piece in a group of its own in setOfPieces, and SetConnected merges two groups and checks
 * for completion. Joining and skipping both end in Completed, which retires the pieces and starts
 * two routines side by side. ShowFlyer fades the whole flyer in over the pieces, while
 * FlareAndCollect runs the glow, shrinks the flyer and hands it over.
 */
#include "game/minigames/puzzle/PuzzleManager.h"

#include <algorithm>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/episode/GameController.h"
#include "game/minigames/puzzle/PuzzlePart.h"

namespace hog {

namespace {

void SetShown(stage::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Does nothing for a null object or one without a sprite; values outside 0 to 1 are clamped.
void SetAlpha(stage::Object* o, float alpha) {
    if (auto* sprite = o ? o->GetComponent<stage::SpriteRenderer>() : nullptr) sprite->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace

void PuzzleManager::Describe(stage::Schema<PuzzleManager>& s) {
    s.Field("parts", &PuzzleManager::parts);
    s.Field("Flyer", &PuzzleManager::Flyer);
    s.Field("FlyerEffect", &PuzzleManager::FlyerEffect);
    s.Field("ParentForFlyer", &PuzzleManager::ParentForFlyer);
    s.Field("Background", &PuzzleManager::Background);
    s.Field("_minigame", &PuzzleManager::_minigame);
    s.Field("_paperDragSound", &PuzzleManager::_paperDragSound);
    s.Field("_paperConnectedSound", &PuzzleManager::_paperConnectedSound);
    s.Field("_winSound", &PuzzleManager::_winSound);
    s.State("startPosition", &PuzzleManager::startPosition);
    s.Method("SkipMinigame", &PuzzleManager::SkipMinigame);
}

void PuzzleManager::Start() {
    stage::Ref<PuzzleManager> self(this);
    BeginMinigame([self] {
        if (PuzzleManager* puzzle = self.Get()) puzzle->SkipMinigame();
    });
    // Groups are rebuilt from parts, leaving out unset entries.
    setOfPieces.clear();
    for (const auto& part : parts) {
        if (part.Get()) setOfPieces.push_back({part});
    }
    // Read before any dragging, since Completed later assembles the sheet at this spot.
    if (!parts.empty() && parts.front().Get()) startPosition = parts.front()->GetTransform().GetPosition();
}

// Returns the piece's group with the piece itself first, or an empty list if it is in no group.
// The stored group is reordered too.
std::vector<stage::Object*> PuzzleManager::GetAllConnectedPieces(stage::Object* piece) {
    for (auto& group : setOfPieces) {
        auto it = std::find_if(group.begin(), group.end(), [&](const stage::Ref<stage::Object>& r) { return r.Get() == piece; });
        if (it == group.end()) continue;
        // Moves just this piece to the front and keeps the others in order: A B C asked for C
        // becomes C A B.
        std::rotate(group.begin(), it, it + 1);
        std::vector<stage::Object*> out;
        for (const auto& r : group) {
            if (stage::Object* o = r.Get()) out.push_back(o);
        }
        return out;
    }
    return {};
}

// Moves the whole group of part1 into that of part2. Pieces already in the same group return
// early, so a repeated call neither duplicates entries nor replays the sound.
void PuzzleManager::SetConnected(stage::Object* part1, stage::Object* part2) {
    if (!part1 || !part2 || IsCompleted()) return;
    auto groupOf = [&](const stage::Object* piece) {
        return std::find_if(setOfPieces.begin(), setOfPieces.end(), [&](const auto& group) {
            return std::any_of(group.begin(), group.end(), [&](const stage::Ref<stage::Object>& r) { return r.Get() == piece; });
        });
    };
    auto first = groupOf(part1);
    auto second = groupOf(part2);
    if (first == setOfPieces.end() || second == setOfPieces.end() || first == second) return;
    std::vector<stage::Ref<stage::Object>> moved = std::move(*first);
    // Erasing shifts later groups down by one, so the index is worked out beforehand. Moving group
    // 1 into group 3 gives target 2; moving 3 into 1 gives target 1.
    const size_t target = size_t(second - setOfPieces.begin()) - (first < second ? 1 : 0);
    setOfPieces.erase(first);
    setOfPieces[target].insert(setOfPieces[target].end(), moved.begin(), moved.end());
    PlaySound(_paperConnectedSound);
    if (GetCompletedStatus()) Completed();
}

void PuzzleManager::PuzzlePartDragStarted() { PlaySound(_paperDragSound); }

void PuzzleManager::SkipMinigame() {
    // Keeps a late skip from hiding the pieces while the flyer is still fading in over them.
    if (IsCompleted()) return;
    for (const auto& part : parts) SetShown(part.Get(), false);
    Completed();
}

void PuzzleManager::Completed() {
    // Lets the ending run once, whether the last join or a skip came first.
    if (!BeginCompletion()) return;
    PlaySound(_winSound);
    stage::Object* flyer = Flyer.Get();
    ShowPrizeAsClue(flyer);
    // The flyer and its glow start fully transparent, and the two routines below bring them up
    // from 0.
    SetAlpha(flyer, 0);
    SetShown(FlyerEffect.Get(), true);
    SetAlpha(FlyerEffect.Get(), 0);
    ToolWordIsAvailable();
    // The sheet comes together where its first piece lay at the start.
    if (PuzzlePart* first = !parts.empty() && parts.front().Get() ? parts.front()->GetComponent<PuzzlePart>() : nullptr) {
        first->ReplaceAllParts(startPosition);
    }
    for (const auto& ref : parts) {
        stage::Object* piece = ref.Get();
        if (!piece) continue;
        // Only the component goes, together with the collider's response; the piece stays visible
        // until ShowFlyer hides it.
        if (auto* part = piece->GetComponent<PuzzlePart>()) stage::World::Destroy(part);
        if (auto* collider = piece->GetComponent<stage::Collider2D>()) collider->SetEnabled(false);
    }
    if (stage::Object* parent = ParentForFlyer.Get()) {
        if (flyer) flyer->SetParent(parent, true);
        if (stage::Object* glow = FlyerEffect.Get()) glow->SetParent(parent, true);
    }
    EndMinigame();
    StartRoutine(ShowFlyer());
    StartRoutine(FlareAndCollect());
}

// Alpha grows by FADE_SPEED per second. The pieces are hidden only once the flyer is opaque, so no
// gap shows between them.
stage::Routine PuzzleManager::ShowFlyer() {
    float alpha = 0;
    while (alpha <= 1) {
        SetAlpha(Flyer.Get(), alpha);
        co_await stage::NextFrame();
        alpha += FADE_SPEED * stage::Time::DeltaTime();
    }
    SetAlpha(Flyer.Get(), 1);
    for (const auto& part : parts) SetShown(part.Get(), false);
}

// The glow rises at the same rate as the flyer's fade, so it peaks as the flyer becomes opaque,
// and then dies away before the shrinking starts.
stage::Routine PuzzleManager::FlareAndCollect() {
    float alpha = 0;
    while (alpha <= 1) {
        SetAlpha(FlyerEffect.Get(), alpha);
        co_await stage::NextFrame();
        alpha += FADE_SPEED * stage::Time::DeltaTime();
    }
    // Drops the overshoot of the last step, so the fall starts from exactly 1.
    alpha = 1;
    while (alpha >= 0) {
        SetAlpha(FlyerEffect.Get(), alpha);
        co_await stage::NextFrame();
        alpha -= FADE_SPEED * stage::Time::DeltaTime();
    }
    SetAlpha(FlyerEffect.Get(), 0);
    if (auto* own = GetComponent<stage::SpriteRenderer>()) own->SetEnabled(false);
    SetShown(Background.Get(), false);
    stage::Ref<stage::Object> flyer = Flyer;
    // Starts from the flyer's current scale, so a flyer that is not at scale 1 shrinks without a
    // jump.
    const stage::Vec3 from = flyer.Get() ? flyer->GetTransform().GetLocalScale() : stage::Vec3{1, 1, 1};
    const stage::Vec3 to{SHRUNK_SCALE, SHRUNK_SCALE, SHRUNK_SCALE};
    for (float elapsed = 0; elapsed < SHRINK_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // Checked again after each wait; if the flyer is gone, the routine ends and nothing is
        // handed over.
        if (!flyer.Get()) co_return;
        flyer->GetTransform().SetLocalScale(stage::Mathf::Lerp(from, to, elapsed / SHRINK_SECONDS));
        co_await stage::NextFrame();
    }
    if (!flyer.Get()) co_return;
    // The loop ends before the ratio is applied at 1, so the final size is set exactly before the
    // handover.
    flyer->GetTransform().SetLocalScale(to);
    SetShown(FlyerEffect.Get(), false);
    HandOverPrize(_minigame.Get(), flyer.Get());
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PuzzleManager, "PuzzleManager")
