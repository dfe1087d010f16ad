#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/episode/IMinigameOpener.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// On the tool object of an episode with a minigame: finding the tool's word shows the
// minigame's root (inactive until then) and makes the word behind the tool available.
class MinigameOpenItem : public stage::Component, public IMinigameOpener {
public:
    static void Describe(stage::Schema<MinigameOpenItem>& s);

    void OpenMinigame() override;
    stage::Object* GetOpenMinigame() const { return openMinigame.Get(); }

private:
    // Configuration
    stage::Ref<stage::Object> openMinigame;
};

}  // namespace hog
