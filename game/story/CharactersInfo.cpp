/*
 * Stores a character's name once per language and picks the field by language code. Reading and
 * writing both go through NameSlot, so they agree on which field a code means.
 */
#include "game/story/CharactersInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace hog {

void CharactersInfo::Describe(stage::Schema<CharactersInfo>& s) {
    s.Field("dialogSprite", &CharactersInfo::dialogSprite);
    s.Field("name_en", &CharactersInfo::name_en);
    s.Field("name_ru", &CharactersInfo::name_ru);
    s.Field("name_es", &CharactersInfo::name_es);
    s.Field("name_ja", &CharactersInfo::name_ja);
    s.Field("name_ko", &CharactersInfo::name_ko);
    s.Field("name_pt", &CharactersInfo::name_pt);
    s.Field("name_it", &CharactersInfo::name_it);
    s.Field("name_ge", &CharactersInfo::name_ge);
    s.Field("name_cn", &CharactersInfo::name_cn);
    s.Field("name_fr", &CharactersInfo::name_fr);
}

// Codes must match exactly: "de" finds name_ge, while "ge" or "DE" falls through to the English
// name. The result is never null, so callers dereference it unchecked.
std::string* CharactersInfo::NameSlot(std::string_view code) {
    // German and Chinese keep the field names "ge" and "cn" of the content.
    if (code == "ru") return &name_ru;
    if (code == "it") return &name_it;
    if (code == "de") return &name_ge;
    if (code == "pt") return &name_pt;
    if (code == "es") return &name_es;
    if (code == "ja") return &name_ja;
    if (code == "zh") return &name_cn;
    if (code == "ko") return &name_ko;
    if (code == "fr") return &name_fr;
    return &name_en;
}

const std::string& CharactersInfo::GetName(std::string_view code) const {
    // The cast only allows the shared lookup to be reused; nothing is modified, and the caller
    // gets a const reference into this object.
    return *const_cast<CharactersInfo*>(this)->NameSlot(code);
}

// A code without its own field writes the English name.
void CharactersInfo::SetName(std::string_view code, std::string name) { *NameSlot(code) = std::move(name); }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::CharactersInfo, "CharactersInfo")
