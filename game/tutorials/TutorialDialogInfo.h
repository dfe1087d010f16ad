#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// One bubble of a tutorial, once per language: the words it says.
class TutorialDialogInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<TutorialDialogInfo>& s);
    const std::string& GetDialogText() const { return dialogText; }

private:
    std::string dialogText;
};

}  // namespace hog
