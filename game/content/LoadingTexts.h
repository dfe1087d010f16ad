#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The loading screen's words in one language, kept under each language's folder: the line
// under the game's name on the first start, the line of every later loading, and the title of
// the download view.
class LoadingTexts : public stage::DataAsset {
public:
    static void Describe(stage::Schema<LoadingTexts>& s);

    const std::string& GetWholeGameText() const { return wholeGameText; }
    const std::string& GetGameplayText() const { return gameplayText; }
    const std::string& GetDownloadingText() const { return downloadingText; }

private:
    std::string wholeGameText;
    std::string gameplayText;
    std::string downloadingText;
};

}  // namespace hog
