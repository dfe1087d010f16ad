#pragma once
#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"

namespace stage {
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// One character of the story, at "Characters/<speaker id>": the name shown above the lines in
// each of the ten languages.
class CharactersInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<CharactersInfo>& s);

    static constexpr const char* RESOURCE_FOLDER = "Characters/";

    // The name in the language of this code; the English one for a code outside the ten.
    const std::string& GetName(std::string_view languageCode) const;
    void SetName(std::string_view languageCode, std::string name);

private:
    std::string* NameSlot(std::string_view languageCode);

    stage::AssetRef<stage::Sprite> dialogSprite;
    std::string name_en;
    std::string name_ru;
    std::string name_es;
    std::string name_ja;
    std::string name_ko;
    std::string name_pt;
    std::string name_it;
    std::string name_ge;
    std::string name_cn;
    std::string name_fr;
};

}  // namespace hog
