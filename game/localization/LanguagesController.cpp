/*
 * Decides the game's language, keeps it in the preferences and drives the locale layer and the
 * listeners from it. Awake settles on a stored or system-derived code; the locale is selected at
 * once if the locale layer is ready, otherwise a routine waits for it. Later changes go through
 * Apply, which selects the locale, stores the code and then notifies. A position in the LANGUAGES
 * table is both the enum value and the locale index, so these orders must agree.
 */
#include "game/localization/LanguagesController.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Localization.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/localization/ILanguageListener.h"

namespace hog {

namespace {

// The table of languages: stored code, locale code, in AvailableLanguages order.
constexpr std::pair<const char*, const char*> LANGUAGES[] = {
    {"EN", "en"}, {"RU", "ru"}, {"IT", "it"}, {"DE", "de"}, {"PT", "pt"},
    {"ES", "es"}, {"JA", "ja"}, {"ZH", "zh"}, {"KO", "ko"}, {"FR", "fr"}};

// System languages that start the game in their own language; Chinese is not among them.
constexpr std::pair<const char*, const char*> SYSTEM_LANGUAGES[] = {
    {"fr", "fr"}, {"it", "it"}, {"es", "es"}, {"de", "de"}, {"ru", "RU"},
    {"pt", "pt"}, {"ko", "ko"}, {"ja", "ja"}};

}  // namespace

void LanguagesController::Describe(stage::Schema<LanguagesController>& s) {
    s.Field("words_en", &LanguagesController::words_en);
    s.Field("words_ru", &LanguagesController::words_ru);
}

// Matches exactly, so callers upper-case the code first: "DE" is found at i = 3, which is
// AvailableLanguages::DE, while "de" gives nothing.
std::optional<AvailableLanguages> LanguagesController::FindLanguage(const std::string& upperCode) {
    for (size_t i = 0; i < std::size(LANGUAGES); ++i) {
        if (upperCode == LANGUAGES[i].first) return static_cast<AvailableLanguages>(i);
    }
    return std::nullopt;
}

AvailableLanguages LanguagesController::CurrentLanguage() {
    return FindLanguage(stage::CaseMapping::ToUpperAscii(ProgressManager::GetLanguage())).value_or(AvailableLanguages::EN);
}

std::string LanguagesController::CodeForSystemLanguage(const std::string& systemLanguage) {
    const std::string lower = stage::CaseMapping::ToLowerAscii(systemLanguage);
    std::string code = "EN";
    // The table's results differ in case, so the code is upper-cased at the end. "JA" is lowered
    // to "ja", matches and returns "JA"; "zh" matches nothing and keeps "EN".
    for (const auto& [system, chosen] : SYSTEM_LANGUAGES) {
        if (lower == system) code = chosen;
    }
    return stage::CaseMapping::ToUpperAscii(code);
}

std::vector<std::string> LanguagesController::LocaleCodes() {
    std::vector<std::string> codes;
    // Apply passes SelectLocale an index based on this order, so the list must not be sorted or
    // filtered.
    for (const auto& [stored, locale] : LANGUAGES) codes.emplace_back(locale);
    return codes;
}

void LanguagesController::Awake() {
    // A later duplicate decides the language too, then leaves the slot to the first.
    SetSystemLanguage();
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void LanguagesController::SetSystemLanguage() {
    std::string code;
    // A stored choice wins over the system language. The key is written below on the first run, so
    // a later change of the system language has no effect.
    if (GamePreferences::Store().HasKey(PrefKeys::Global(PrefKeys::LANGUAGE.name))) {
        code = stage::CaseMapping::ToUpperAscii(GamePreferences::Get(PrefKeys::LANGUAGE));
    } else {
        code = CodeForSystemLanguage(stage::Platform::SystemLanguage());
    }
    // Going through the table turns an unknown stored code into EN before it is written back.
    const AvailableLanguages language = FindLanguage(code).value_or(AvailableLanguages::EN);
    const std::string name(AvailableLanguagesName(language));
    // The store holds the choice at once, so everything the first scene loads is in it; the
    // locale follows when the locale layer has its tables.
    GamePreferences::Set(PrefKeys::LANGUAGE, name);
    if (stage::Localization::IsInitialized()) {
        Apply(name, false);
        return;
    }
    // Initialization is started only if no operation exists yet, so a second controller waits for
    // the one under way instead of starting another.
    if (!stage::Localization::InitializationOperation()) stage::Localization::Initialize(LocaleCodes());
    StartRoutine(SelectWhenInitialized(name));
}

stage::Routine LanguagesController::SelectWhenInitialized(std::string code) {
    co_await stage::Until([] { return stage::Localization::IsInitialized(); });
    // Screens may have opened during the wait, so this late selection notifies them, unlike the
    // immediate one in SetSystemLanguage.
    Apply(code, true);
}

void LanguagesController::ChangeLanguage(const std::string& code) { Apply(code, true); }

void LanguagesController::Apply(const std::string& code, bool notify) {
    const std::string upper = stage::CaseMapping::ToUpperAscii(code);
    const AvailableLanguages language = FindLanguage(upper).value_or(AvailableLanguages::EN);
    // Skipped while the locale layer is not ready; the preference below is written either way.
    if (stage::Localization::IsInitialized()) stage::Localization::SelectLocale(static_cast<int>(language));
    GamePreferences::Set(PrefKeys::LANGUAGE, upper);
    // Notifying comes last, so a listener that reads the stored language or the locale while
    // relabelling gets the new one.
    if (notify) NotifyLanguageChanged();
}

void LanguagesController::NotifyLanguageChanged() {
    for (ILanguageListener* listener : stage::World::FindObjectsOfType<ILanguageListener>()) listener->LanguageChanged();
}

void LanguagesController::SetWordsFonts(std::shared_ptr<stage::Font> english, std::shared_ptr<stage::Font> russian) {
    words_en.Set(std::move(english));
    words_ru.Set(std::move(russian));
}

std::shared_ptr<stage::Font> LanguagesController::GetWordsFont() const {
    const bool russian = stage::CaseMapping::ToUpperAscii(ProgressManager::GetLanguage()) == "RU";
    std::shared_ptr<stage::Font> font = russian ? words_ru.Get() : words_en.Get();
    // A words font that is not set falls back to the library's default font.
    return font ? font : stage::FontLibrary::Default();
}

std::shared_ptr<stage::Font> LanguagesController::WordsFont() {
    const LanguagesController* controller = Instance.Get();
    return controller ? controller->GetWordsFont() : stage::FontLibrary::Default();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LanguagesController, "LanguagesController")
