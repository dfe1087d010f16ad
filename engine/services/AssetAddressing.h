#pragma once
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace stage {

// The asset addressing layer the game initialises (and waits for) before an episode's
// conversations load: it builds the catalogue of where resources come from, the resource roots
// and the mounted packed files. Initialising again after a download refreshes it.
class AssetAddressing {
public:
    static std::shared_ptr<AsyncOperation> InitializeAsync();
    static bool IsInitialized();
    static void Reset();
};

}  // namespace stage
