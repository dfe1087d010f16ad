/*
 * Holds the four packages and a shared pointer to the current one, which starts as part one and
 * changes through SetPackageInfo or SetPackages. Other code reaches it through the static Current,
 * which copes with a missing controller as well as a missing package. Awake has to run first,
 * since it fills both the instance slot and the current package.
 */
#include "game/flow/PackagesController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/flow/PackageInfo.h"

namespace hog {

void PackagesController::Describe(stage::Schema<PackagesController>& s) {
    s.Field("_part1PackageInfo", &PackagesController::_part1PackageInfo);
    s.Field("_part2PackageInfo", &PackagesController::_part2PackageInfo);
    s.Field("_christmasPackageInfo", &PackagesController::_christmasPackageInfo);
    s.Field("_casesPackageInfo", &PackagesController::_casesPackageInfo);
    s.State("_currPackageInfo", &PackagesController::_currPackageInfo);
}

// Registered as soon as the object exists, so that everything created after it in the same
// start-up finds the current package.
void PackagesController::Awake() {
    // An instance that fails to claim the slot stops here, with no current package set and its
    // object not marked to survive scene changes.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    _currPackageInfo = _part1PackageInfo;
    stage::World::MarkSurviving(GetObject());
}

std::string PackagesController::GetChapterPath(int chapterNumber, int episodeNumber) const {
    if (!_currPackageInfo) {
        stage::Log::Write("FLOW", "no current package: no chapter scene");
        return {};
    }
    return _currPackageInfo->GetChapterPath(chapterNumber, episodeNumber);
}

// The result refers to the member itself, so a later SetPackages changes what it shows; copy the
// pointer to keep a package.
const std::shared_ptr<PackageInfo>& PackagesController::GetPackageInfoForType(PackageType type) const {
    switch (type) {
        case PackageType::CASES: return _casesPackageInfo;
        case PackageType::CHRISTMAS: return _christmasPackageInfo;
        case PackageType::PART_2: return _part2PackageInfo;
        default: return _part1PackageInfo;
    }
}

// The raw pointer carries no ownership: it stays valid only while the controller or another shared
// pointer holds the package.
PackageInfo* PackagesController::Current() {
    PackagesController* controller = Instance.Get();
    PackageInfo* package = controller ? controller->_currPackageInfo.get() : nullptr;
    if (!package) stage::Log::Write("FLOW", "no current package");
    return package;
}

void PackagesController::SetPackages(std::shared_ptr<PackageInfo> part1, std::shared_ptr<PackageInfo> part2,
                                     std::shared_ptr<PackageInfo> christmas, std::shared_ptr<PackageInfo> cases) {
    // Must be compared before part one is overwritten. It is also true when both are null, so a
    // controller without packages starts on the new part one; a current package other than part
    // one is left as it was.
    const bool wasPart1 = _currPackageInfo == _part1PackageInfo;
    _part1PackageInfo = std::move(part1);
    _part2PackageInfo = std::move(part2);
    _christmasPackageInfo = std::move(christmas);
    _casesPackageInfo = std::move(cases);
    if (wasPart1) _currPackageInfo = _part1PackageInfo;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackagesController, "PackagesController")
