#pragma once
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
class Sprite;
}  // namespace stage

namespace hog {

// One clue of a chapter, once per language: its name and picture, the text of the dialog that
// announces it and the text of its clue book page.
class ClueInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<ClueInfo>& s);

    void SetName(std::string name) { clueName = std::move(name); }
    void SetDescription(std::string text) { description = std::move(text); }
    void SetBookDescription(std::string text) { bookDescription = std::move(text); }
    const std::string& GetClueName() const { return clueName; }
    const std::string& GetClueDescription() const { return description; }
    const std::string& GetClueBookDescription() const { return bookDescription; }
    const stage::AssetRef<stage::Sprite>& GetClueSprite() const { return clueSprite; }

private:
    std::string clueName;
    stage::AssetRef<stage::Sprite> clueSprite;
    std::string description;
    std::string bookDescription;
};

}  // namespace hog
