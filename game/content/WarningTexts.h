#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The download warnings' words in one language, kept under each language's folder: a title and
// a line for each reason, and the two buttons.
class WarningTexts : public stage::DataAsset {
public:
    static void Describe(stage::Schema<WarningTexts>& s);

    std::string noInternetTitle;
    std::string noInternetText;
    std::string somethingWrongTitle;
    std::string somethingWrongText;
    std::string notEnoughSpaceTitle;
    std::string notEnoughSpaceText;
    std::string retryButton;
    std::string closeButton;
};

}  // namespace hog
