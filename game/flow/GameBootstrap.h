#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"

namespace stage {
class Template;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

// The one start-up object of the first scene: creates every controller that lives for the whole
// run, each on its own surviving object, in the order they depend on each other (the store, the
// saved progress, the package registry, the loading screen, the scene flow, ...). A controller
// already alive is not made again.
class GameBootstrap : public stage::Component {
public:
    static void Describe(stage::Schema<GameBootstrap>& s);

protected:
    void Awake() override;

private:
    std::shared_ptr<PackageInfo> _part1PackageInfo;
    std::shared_ptr<PackageInfo> _part2PackageInfo;
    std::shared_ptr<PackageInfo> _christmasPackageInfo;
    std::shared_ptr<PackageInfo> _casesPackageInfo;
    stage::AssetRef<stage::Template> _loadingScreenTemplate;
    stage::AssetRef<stage::Template> _warningDialogTemplate;
};

}  // namespace hog
