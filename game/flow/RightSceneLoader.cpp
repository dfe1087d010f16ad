/*
 * Chooses the first screen after start-up: any nonzero reached episode opens the packages screen,
 * while zero hands chapter 0 to the flow manager. Both paths go through that manager, so without
 * it nothing is loaded.
 */
#include "game/flow/RightSceneLoader.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/ProgressManager.h"

namespace hog {

void RightSceneLoader::Describe(stage::Schema<RightSceneLoader>&) {}

void RightSceneLoader::Start() {
    LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    if (!flow) {
        stage::Log::Write("FLOW", "no scene flow manager; the start-up cannot go on");
        return;
    }
    if (ProgressManager::GetReachedEpisodeNumber(0) != 0) {
        flow->LoadPackagesScreen();
    } else {
        flow->SetCurrChapterNumber(nullptr, 0);
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::RightSceneLoader, "RightSceneLoader")
