/*
 * Switches scene objects on or off to suit one episode. Start asks CurrentEpisode for the number
 * and passes it to Apply, which picks one pair of lists and walks through both. Apply keeps no
 * state, so it can be called again with another number, but it does not undo what an earlier call
 * switched.
 */
#include "game/minigames/HelperForNFObjects.h"

#include <algorithm>
#include <utility>

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/episode/GameController.h"
#include "game/flow/LevelLoaderManager.h"

namespace hog {

void HelperForNFObjects::Describe(stage::Schema<HelperForNFObjects>& s) {
    s.Field("ObjectsNeedToShowInEpisode0", &HelperForNFObjects::ObjectsNeedToShowInEpisode0);
    s.Field("ObjectsNeedToGoneInEpisode0", &HelperForNFObjects::ObjectsNeedToGoneInEpisode0);
    s.Field("ObjectsNeedToShowInEpisode1", &HelperForNFObjects::ObjectsNeedToShowInEpisode1);
    s.Field("ObjectsNeedToGoneInEpisode1", &HelperForNFObjects::ObjectsNeedToGoneInEpisode1);
    s.Field("ObjectsNeedToShowInEpisode2", &HelperForNFObjects::ObjectsNeedToShowInEpisode2);
    s.Field("ObjectsNeedToGoneInEpisode2", &HelperForNFObjects::ObjectsNeedToGoneInEpisode2);
    s.Field("ObjectsNeedToShowInEpisode3", &HelperForNFObjects::ObjectsNeedToShowInEpisode3);
    s.Field("ObjectsNeedToGoneInEpisode3", &HelperForNFObjects::ObjectsNeedToGoneInEpisode3);
    s.Field("ObjectsNeedToShowInEpisode4", &HelperForNFObjects::ObjectsNeedToShowInEpisode4);
    s.Field("ObjectsNeedToGoneInEpisode4", &HelperForNFObjects::ObjectsNeedToGoneInEpisode4);
    s.Field("ObjectsNeedToShowInEpisode5", &HelperForNFObjects::ObjectsNeedToShowInEpisode5);
    s.Field("ObjectsNeedToGoneInEpisode5", &HelperForNFObjects::ObjectsNeedToGoneInEpisode5);
}

int HelperForNFObjects::CurrentEpisode() {
    // The scene flow wins when both exist; with neither, 0 selects the lists of episode 0.
    if (const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get()) return flow->GetEpisodeNumber();
    if (const GameController* game = GameController::Instance.Get()) return game->GetEpisodeNumber();
    return 0;
}

void HelperForNFObjects::Start() { Apply(CurrentEpisode()); }

void HelperForNFObjects::Apply(int episodeNumber) {
    using Lists = std::pair<const std::vector<stage::Ref<stage::Object>>*, const std::vector<stage::Ref<stage::Object>>*>;
    // Holds pointers to the member lists, so nothing is copied.
    const Lists lists = [&]() -> Lists {
        // The clamp keeps every number on a listed episode: 7 uses the lists of 5 and -1 those of
        // 0.
        switch (std::clamp(episodeNumber, 0, LAST_LISTED_EPISODE)) {
        case 0: return {&ObjectsNeedToShowInEpisode0, &ObjectsNeedToGoneInEpisode0};
        case 1: return {&ObjectsNeedToShowInEpisode1, &ObjectsNeedToGoneInEpisode1};
        case 2: return {&ObjectsNeedToShowInEpisode2, &ObjectsNeedToGoneInEpisode2};
        case 3: return {&ObjectsNeedToShowInEpisode3, &ObjectsNeedToGoneInEpisode3};
        case 4: return {&ObjectsNeedToShowInEpisode4, &ObjectsNeedToGoneInEpisode4};
        // After the clamp only 5 gets here; as the default it also gives the lambda a return on
        // every path.
        default: return {&ObjectsNeedToShowInEpisode5, &ObjectsNeedToGoneInEpisode5};
        }
    }();
    for (const auto& ref : *lists.first) {
        if (stage::Object* o = ref.Get()) o->SetActive(true);
    }
    // Hiding comes second, so an object named in both lists ends up hidden. Empty references are
    // skipped in both loops.
    for (const auto& ref : *lists.second) {
        if (stage::Object* o = ref.Get()) o->SetActive(false);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::HelperForNFObjects, "HelperForNFObjects")
