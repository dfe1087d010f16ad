/*
 * Picks a word's text for a language and normalizes its capitals for display. GetWordForLanguage
 * selects one of the ten fields and passes it through CaptilizeWord, which splits at blanks,
 * recases each piece and joins the pieces again.
 */
#include "game/flow/WordInfo.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/Utf8.h"

namespace hog {

void WordInfo::Describe(stage::Schema<WordInfo>& s) {
    s.Field("word_en", &WordInfo::word_en);
    s.Field("word_ru", &WordInfo::word_ru);
    s.Field("word_es", &WordInfo::word_es);
    s.Field("word_ja", &WordInfo::word_ja);
    s.Field("word_ko", &WordInfo::word_ko);
    s.Field("word_pt", &WordInfo::word_pt);
    s.Field("word_it", &WordInfo::word_it);
    s.Field("word_ge", &WordInfo::word_ge);
    s.Field("word_cn", &WordInfo::word_cn);
    s.Field("word_fr", &WordInfo::word_fr);
}

std::string WordInfo::GetWordForLanguage(AvailableLanguages language) const {
    // English is preset, so EN and values outside the enum keep it through the default case. An
    // empty translation is not replaced by English; it gives an empty string.
    const std::string* word = &word_en;
    switch (language) {
        case AvailableLanguages::RU: word = &word_ru; break;
        case AvailableLanguages::IT: word = &word_it; break;
        case AvailableLanguages::DE: word = &word_ge; break;
        case AvailableLanguages::PT: word = &word_pt; break;
        case AvailableLanguages::ES: word = &word_es; break;
        case AvailableLanguages::JA: word = &word_ja; break;
        case AvailableLanguages::ZH: word = &word_cn; break;
        case AvailableLanguages::KO: word = &word_ko; break;
        case AvailableLanguages::FR: word = &word_fr; break;
        default: break;
    }
    return CaptilizeWord(*word);
}

std::string WordInfo::CaptilizeWord(std::string_view word) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t blank = word.find(' ', start);
        pieces.push_back(word.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    std::string result;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        // Two blanks in a row give an empty piece, which is skipped: "red  APPLE" splits into
        // "red", "" and "APPLE" and becomes "Red Apple".
        if (piece.empty()) continue;
        // Byte length of the first character: a Cyrillic letter takes two bytes in UTF-8 and must
        // not be cut in half.
        const size_t firstLength = stage::Utf8::ByteOffset(piece, 1);
        result += stage::CaseMapping::ToUpper(piece.substr(0, firstLength));
        result += stage::CaseMapping::ToLower(piece.substr(firstLength));
        // An empty last piece counts as a follower too, which is why "red " keeps its blank.
        if (i + 1 < pieces.size()) result += ' ';
    }
    return result;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::WordInfo, "WordInfo")
