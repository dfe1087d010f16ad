#pragma once
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "game/flow/SharedTypes.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// One findable word in all ten languages, shown on the words panel capitalized word by word.
class WordInfo : public stage::DataAsset {
public:
    static void Describe(stage::Schema<WordInfo>& s);

    // The word of the language (English for any language it does not know), capitalized.
    std::string GetWordForLanguage(AvailableLanguages language) const;
    // Each blank-separated piece with its first letter upper-case and the rest lower-case, one
    // blank between pieces; runs of blanks collapse, and a trailing blank is kept.
    static std::string CaptilizeWord(std::string_view word);

private:
    std::string word_en;
    std::string word_ru;
    std::string word_es;
    std::string word_ja;
    std::string word_ko;
    std::string word_pt;
    std::string word_it;
    std::string word_ge;
    std::string word_cn;
    std::string word_fr;
};

}  // namespace hog
