/*
 * Finds which clue slot an episode has just uncovered and plays that slot's reveal.
 * UncoveredClueSlot gives the slot for PlayClueFound; its -1 ends the routine at once, before any
 * picture, spark or sound.
 */
#include "game/menus/ClueFoundAnimation.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/flow/ChapterInfo.h"
#include "game/menus/IMenuSounds.h"

namespace hog {

int UncoveredClueSlot(const ChapterInfo& english, size_t slots, int reachedEpisode) {
    const auto& unlocks = english.GetClueUnlockEpisodes();
    const size_t count = std::min({slots, english.GetCluesSprites().size(), unlocks.size()});
    for (size_t i = 0; i < count; ++i) {
        // With unlocks {2, 5, 8} and a reached episode of 6, slot 1 is returned, since 6 is 5 + 1;
        // a reached episode of 7 gives -1.
        if (reachedEpisode == unlocks[i] + 1) return int(i);
    }
    return -1;
}

stage::Routine PlayClueFound(const ChapterInfo& english, int slot, std::vector<stage::Ref<stage::UiImage>> clues,
                             std::vector<stage::Ref<stage::Object>> sparks, IMenuSounds* sounds,
                             float halfSeconds) {
    if (slot < 0 || size_t(slot) >= clues.size()) co_return;
    const stage::Ref<stage::UiImage> clue = clues[size_t(slot)];
    const std::vector<stage::Ref<stage::Object>>& shown = sparks;
    if (size_t(slot) < english.GetCluesSprites().size()) {
        if (stage::UiImage* c = clue.Get()) c->SetSprite(english.GetCluesSprites()[size_t(slot)].Get());
    }
    if (size_t(slot) < shown.size()) {
        if (stage::Object* spark = shown[size_t(slot)].Get()) spark->SetActive(true);
    }
    if (sounds) sounds->PlayClueFoundSound();
    const float total = 2 * halfSeconds;
    for (float elapsed = 0; elapsed < total; elapsed += stage::Time::DeltaTime()) {
        // With halfSeconds 0.5, t is 0.5 at 0.25 s (scale 1.1), 1 at 0.5 s (scale 1.2) and 0.5
        // again at 0.75 s. A zero halfSeconds skips the loop, so nothing is divided by zero.
        const float t = elapsed < halfSeconds ? elapsed / halfSeconds : (total - elapsed) / halfSeconds;
        if (stage::UiImage* c = clue.Get()) c->GetObject()->GetTransform().SetLocalScale(1 + 0.2f * t);
        co_await stage::NextFrame();
    }
    // The last frame seldom lands exactly on the end of the pulse, so the scale is set back to 1
    // here.
    if (stage::UiImage* c = clue.Get()) c->GetObject()->GetTransform().SetLocalScale(1);
    co_await stage::Wait(0.1);
    for (const stage::Ref<stage::Object>& spark : shown) {
        if (stage::Object* s = spark.Get()) s->SetActive(false);
    }
    co_await stage::NextFrame();
}

}  // namespace hog
