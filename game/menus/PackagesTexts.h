#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The words of the packages scene (menu page, chapter cards, case cards) in one language, kept
// under "languages/<code>/Menus/" so translators change them without touching the screen.
class PackagesTexts : public stage::DataAsset {
public:
    static void Describe(stage::Schema<PackagesTexts>& s);

    static constexpr const char* RESOURCE_NAME = "/Menus/PackagesTexts";

    std::string menuTitle;
    std::string part1Entry;
    std::string casesEntry;
    std::string part2Entry;
    std::string comingSoonEntry;
    std::string back;
    std::string play;
    std::string comingSoon;
    std::string lockedHint;
    std::string caseLabel;
    std::string start;
    std::string agency;
};

}  // namespace hog
