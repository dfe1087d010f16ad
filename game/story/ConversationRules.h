#pragma once
#include <filesystem>

namespace stage {
class ContentReport;
}

namespace hog {

// The content rules of the story, run by the content check over an assets folder: every
// conversation's English master has its twin in every language with the same speakers line for
// line and a text per line; every speaker and participant is a known character
// ("resources/Characters/<id>"); sides and portraits go with the participants one for one.
class ConversationRules {
public:
    static void Check(const std::filesystem::path& assetsFolder, stage::ContentReport& report);
};

}  // namespace hog
