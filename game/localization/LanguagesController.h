#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class Font;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The game's language: chosen at first start from the system language, stored under
// "LANGUAGE_PREF" in upper case, changed from the settings dialog. A change selects the locale
// layer's locale (ordered as AvailableLanguages) and tells every open screen (ILanguageListener)
// so its labels switch at once. Russian has fonts of its own for the words; every other
// language shares the default ones. Lives for the whole run.
class LanguagesController : public stage::Component {
public:
    static void Describe(stage::Schema<LanguagesController>& s);

    static inline stage::Ref<LanguagesController> Instance;

    void SetSystemLanguage();
    // Makes the code (upper or lower case) the game's language.
    void ChangeLanguage(const std::string& code);
    // words_ru for Russian, else words_en.
    std::shared_ptr<stage::Font> GetWordsFont() const;

    // The words font of the live controller, or the default font without one.
    static std::shared_ptr<stage::Font> WordsFont();
    // The language of an upper-case code of the table ("EN" .. "FR"); none for any other.
    static std::optional<AvailableLanguages> FindLanguage(const std::string& upperCode);
    // The language of the stored code; EN for a code not in the table.
    static AvailableLanguages CurrentLanguage();
    // The upper-case code chosen at first start for a system language ("fr", "ja", ...):
    // the listed languages start in their own, every other (Chinese too) in "EN".
    static std::string CodeForSystemLanguage(const std::string& systemLanguage);
    // The locale codes in AvailableLanguages order ("en", "ru", "it", ...).
    static std::vector<std::string> LocaleCodes();
    // Tells every open screen that the language changed.
    static void NotifyLanguageChanged();

    // Set in code (tests, tools).
    void SetWordsFonts(std::shared_ptr<stage::Font> english, std::shared_ptr<stage::Font> russian);

protected:
    void Awake() override;

private:
    stage::Routine SelectWhenInitialized(std::string code);
    void Apply(const std::string& code, bool notify);

    // Configuration
    stage::AssetRef<stage::Font> words_en;
    stage::AssetRef<stage::Font> words_ru;
};

}  // namespace hog
