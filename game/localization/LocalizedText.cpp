/*
 * Fills a label from a string table by key and keeps it current. Refresh asks Translate for the
 * text, which builds the table's path from TableLanguage and looks the key up. Enabling the
 * component refreshes it and subscribes to locale changes; disabling it ends the subscription.
 */
#include "game/localization/LocalizedText.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/render/WorldText.h"
#include "engine/services/Localization.h"
#include "engine/services/StringTable.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Text.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/ProgressManager.h"
#include "game/localization/LanguagesController.h"

namespace hog {

void LocalizedText::Describe(stage::Schema<LocalizedText>& s) {
    s.Field("key", &LocalizedText::key);
    s.Field("table", &LocalizedText::table);
}

std::string LocalizedText::TableLanguage() {
    std::string code = stage::Localization::SelectedCode();
    // An empty code means the locale layer has no selection to offer yet, so the stored language
    // decides instead.
    if (!code.empty()) return code;
    code = ProgressManager::GetLanguage();
    return LanguagesController::FindLanguage(stage::CaseMapping::ToUpperAscii(code)) ? code : ContentPaths::MASTER_LANGUAGE;
}

std::string LocalizedText::Translate(const std::string& key, const std::string& table) {
    const std::string path = ContentPaths::LanguageFolder(TableLanguage()) + "/" + table;
    const auto strings = stage::StringTable::Load(path);
    // Handles both failures at once: a table that did not load leaves the pointer null just as an
    // unknown key does.
    if (const std::string* text = strings ? strings->Find(key) : nullptr) return *text;
    stage::Log::Write("LOCALE", "no text '" + key + "' in " + path);
    return key;
}

void LocalizedText::SetKey(std::string k) {
    key = std::move(k);
    Refresh();
}

void LocalizedText::Refresh() {
    // A label without a key keeps the text it already has.
    if (key.empty()) return;
    if (stage::Text* text = GetComponent<stage::Text>()) text->SetText(Translate(key, table));
    // Labels drawn in the world (a location's name by its way in, the end screens over a scene)
    // follow the same table.
    if (stage::WorldText* text = GetComponent<stage::WorldText>()) text->SetText(Translate(key, table));
}

void LocalizedText::OnEnable() {
    // Catches up first, since a language change made while the label was disabled did not reach
    // it.
    Refresh();
    stage::Ref<LocalizedText> self(this);
    _listener = stage::Localization::AddLocaleChangedListener([self](const std::string&) {
        if (LocalizedText* label = self.Get()) label->Refresh();
    });
}

void LocalizedText::OnDisable() {
    if (_listener) stage::Localization::RemoveLocaleChangedListener(_listener);
    // Zero stands for no subscription, so a second disable removes nothing.
    _listener = 0;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LocalizedText, "LocalizedText")
