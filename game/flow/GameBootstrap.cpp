#include "game/flow/GameBootstrap.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/content/AssetLoader.h"
#include "game/content/DownloadableContentController.h"
#include "game/content/LoadingAnimation.h"
#include "game/content/WarningDialogsController.h"
#include "game/economy/WalletBootstrap.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/ProgressManager.h"
#include "game/story/DialogSystemController.h"

namespace hog {

void GameBootstrap::Describe(stage::Schema<GameBootstrap>& s) {
    s.Field("_part1PackageInfo", &GameBootstrap::_part1PackageInfo);
    s.Field("_part2PackageInfo", &GameBootstrap::_part2PackageInfo);
    s.Field("_christmasPackageInfo", &GameBootstrap::_christmasPackageInfo);
    s.Field("_casesPackageInfo", &GameBootstrap::_casesPackageInfo);
    s.Field("_loadingScreenTemplate", &GameBootstrap::_loadingScreenTemplate);
    s.Field("_warningDialogTemplate", &GameBootstrap::_warningDialogTemplate);
}

void GameBootstrap::Awake() {
    // Everything below reads or writes the store.
    GamePreferences::Store();

    if (!ProgressManager::instance) stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();

    if (!PackagesController::Instance) {
        if (!_part1PackageInfo) stage::Log::Write("CONTENT", "the start-up scene names no part one package");
        auto* packages = stage::Object::Create("PackagesController")->AddComponent<PackagesController>();
        packages->SetPackages(_part1PackageInfo, _part2PackageInfo, _christmasPackageInfo, _casesPackageInfo);
    }

    // The scene flow looks the screen up when its first loading starts; the screen itself reads
    // the store's language and, for chapter scenes, the registry.
    if (!LoadingAnimation::Instance) {
        const std::shared_ptr<stage::Template> screen = _loadingScreenTemplate.Get();
        if (screen) {
            stage::Resources::Instantiate(*screen);
        } else {
            stage::Log::Write("CONTENT", "the start-up scene names no loading screen; scene changes will show none");
        }
    }

    // The content loaders and the warning over their failed downloads.
    if (!AssetLoader::Instance) stage::Object::Create("AssetLoader")->AddComponent<AssetLoader>();
    if (!DownloadableContentController::Instance) {
        stage::Object::Create("DownloadableContentController")->AddComponent<DownloadableContentController>();
    }
    if (!WarningDialogsController::Instance) {
        if (const std::shared_ptr<stage::Template> dialog = _warningDialogTemplate.Get()) {
            stage::Resources::Instantiate(*dialog);
        } else {
            stage::Log::Write("CONTENT", "the start-up scene names no download warning; failed downloads show none");
        }
    }

    // Reads the current package's last played chapter, so it comes after the registry.
    if (!LevelLoaderManager::Instance) stage::Object::Create("LevelLoaderManager")->AddComponent<LevelLoaderManager>();

    // The wallet reads the store and needs the currencies controller before the recharge.
    WalletBootstrap::CreateWallet();

    // The conversation system answers every scene's story moments.
    if (!DialogSystemController::Instance) {
        stage::Object::Create("DialogSystemController")->AddComponent<DialogSystemController>();
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::GameBootstrap, "GameBootstrap")
