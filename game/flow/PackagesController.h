#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

class PackageInfo;

// Knows the four packages and which one the player is in. Lives across scenes; the menus and
// the seasonal card switch the current package, everything that forms a path or a stored key
// reads it.
class PackagesController : public stage::Component {
public:
    static void Describe(stage::Schema<PackagesController>& s);

    static inline stage::Ref<PackagesController> Instance;

    void SetPackageInfo(std::shared_ptr<PackageInfo> package) { _currPackageInfo = std::move(package); }
    const std::shared_ptr<PackageInfo>& GetCurrentPackage() const { return _currPackageInfo; }
    // The current package's chapter scene template; "" without a current package.
    std::string GetChapterPath(int chapterNumber, int episodeNumber) const;
    // PART_1 for any type other than CASES, CHRISTMAS and PART_2.
    const std::shared_ptr<PackageInfo>& GetPackageInfoForType(PackageType type) const;

    // The live controller's current package, or null (logged) when there is none.
    static PackageInfo* Current();

    // Sets the four packages in code (start-up without a scene, tests).
    void SetPackages(std::shared_ptr<PackageInfo> part1, std::shared_ptr<PackageInfo> part2,
                     std::shared_ptr<PackageInfo> christmas, std::shared_ptr<PackageInfo> cases);

protected:
    void Awake() override;

private:
    std::shared_ptr<PackageInfo> _part1PackageInfo;
    std::shared_ptr<PackageInfo> _part2PackageInfo;
    std::shared_ptr<PackageInfo> _christmasPackageInfo;
    std::shared_ptr<PackageInfo> _casesPackageInfo;
    std::shared_ptr<PackageInfo> _currPackageInfo;
};

}  // namespace hog
