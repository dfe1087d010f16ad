#pragma once
#include <string>

#include "engine/assets/DataAsset.h"

namespace stage {

template <class T>
class Schema;

// The words of the consent dialog in one language, kept as content beside the other localized
// texts so translators change them without touching the dialog's look.
class ConsentTexts : public DataAsset {
public:
    static void Describe(Schema<ConsentTexts>& s);

    std::string title;
    std::string body;
    std::string termsLink;
    std::string privacyLink;
    std::string accept;
};

}  // namespace stage
