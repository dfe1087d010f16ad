#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The words of the story panel in one language (the choice dialog's question and its two
// buttons), under "languages/<code>/Story/StoryTexts".
class StoryTexts : public stage::DataAsset {
public:
    static void Describe(stage::Schema<StoryTexts>& s);

    static constexpr const char* RESOURCE_NAME = "/Story/StoryTexts";

    std::string choiceQuestion;
    std::string choiceFirst;
    std::string choiceSecond;
};

}  // namespace hog
