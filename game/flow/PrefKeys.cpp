/*
 * Builds the preference store's key strings by plain joining, with the application identifier read
 * from the settings on each call. Package, Location and Choice all extend Global, so a change to
 * Global's result would orphan the values saved under every one of them.
 */
#include "game/flow/PrefKeys.h"

#include "engine/platform/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"

namespace hog {

std::string PrefKeys::ApplicationIdentifier() { return stage::Settings::GetString("applicationIdentifier"); }

std::string PrefKeys::Global(std::string_view name) {
    return stage::PreferenceStore::GlobalKey(ApplicationIdentifier(), name);
}

std::string PrefKeys::Package(std::string_view prefName, std::string_view name) {
    return std::string(prefName) + Global(name);
}

std::string PrefKeys::Location(std::string_view locationPrefix, std::string_view name) {
    return std::string(locationPrefix) + Global(name);
}

// The chapter goes last, after the global key: prefix "A_", identifier "app" and chapter 3 give
// "A_app.PROGRESS_PREF3".
std::string PrefKeys::ChapterProgress(std::string_view prefName, int chapterNumber) {
    return Package(prefName, PROGRESS.name) + stage::NumberFormat::ToDecimal(chapterNumber);
}

std::string PrefKeys::Choice(std::string_view choicePrefix) {
    return Global(CHOICES.name) + std::string(choicePrefix);
}

std::string PrefKeys::ClueFound(std::string_view clueWord, int chapterNumber) {
    return std::string(clueWord) + stage::NumberFormat::ToDecimal(chapterNumber);
}

// The underscore between the numbers keeps chapter 1, level 12 ("usedWords_1_12") apart from
// chapter 11, level 2 ("usedWords_11_2").
std::string PrefKeys::UsedWords(int chapterNumber, int difficultyLevel) {
    return "usedWords_" + stage::NumberFormat::ToDecimal(chapterNumber) + "_" +
           stage::NumberFormat::ToDecimal(difficultyLevel);
}

}  // namespace hog
