#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/IChaptersGenerator.h"

namespace stage {
class Object;
class Template;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

// Builds the cards of one package's chapter list: every reached chapter, the next two locked
// ones, and a coming-soon card while the package has more chapters than that. Plays a card's
// progress and clue animations for the scene flow's replay.
class PackagesScreenChaptersGenerator : public stage::Component, public IChaptersGenerator {
public:
    static void Describe(stage::Schema<PackagesScreenChaptersGenerator>& s);

    // Locked cards shown after the reached one.
    static constexpr int SHOWN_AHEAD = 3;

    void GenerateChapters() override;
    void AnimateProgress(int chapterNumber) override;
    void AnimateClue(int chapterNumber) override;
    const std::vector<stage::Ref<stage::Object>>& GetListOfChapters() const { return chapters; }
    const PackageInfo* GetPackageInfo() const { return packInfo.get(); }

    // Set in code (tests).
    void SetPackageInfo(std::shared_ptr<PackageInfo> package) { packInfo = std::move(package); }
    void SetItemTemplate(std::shared_ptr<stage::Template> item) { itemTemplate.Set(std::move(item)); }

private:
    // The card at the clamped position, or null (logged) when the list is empty.
    stage::Object* ItemAt(int position) const;
    stage::Object* MakeItem(int chapterNumber);

    // Configuration
    std::shared_ptr<PackageInfo> packInfo;
    stage::AssetRef<stage::Template> itemTemplate;

    // State
    std::vector<stage::Ref<stage::Object>> chapters;
};

}  // namespace hog
