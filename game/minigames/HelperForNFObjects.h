#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Sets a chapter scene up for its episode: for each of the episodes 0 to 5 a list of objects to
// show and a list to hide (an episode above 5 uses the lists of episode 5). Applied when the
// scene starts.
class HelperForNFObjects : public stage::Component {
public:
    static void Describe(stage::Schema<HelperForNFObjects>& s);

    static constexpr int LAST_LISTED_EPISODE = 5;

    // Shows and hides the lists of this episode.
    void Apply(int episodeNumber);
    // The episode being played, from the scene flow (or the episode controller in tests).
    static int CurrentEpisode();

protected:
    void Start() override;

    // Configuration
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode0;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode0;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode1;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode1;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode2;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode2;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode3;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode3;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode4;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode4;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToShowInEpisode5;
    std::vector<stage::Ref<stage::Object>> ObjectsNeedToGoneInEpisode5;
};

}  // namespace hog
