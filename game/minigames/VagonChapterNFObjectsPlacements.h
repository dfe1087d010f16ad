#pragma once
#include "game/minigames/HelperForNFObjects.h"

namespace hog {

// The same episode lists for a scene whose objects must be in place before anything else of the
// scene starts: they are applied as soon as the component is created.
class VagonChapterNFObjectsPlacements : public HelperForNFObjects {
public:
    static void Describe(stage::Schema<VagonChapterNFObjectsPlacements>& s);

protected:
    void Awake() override;
    void Start() override {}
};

}  // namespace hog
