/*
 * Assembles resource paths by plain joining, without checking that an asset exists there. All but
 * EpisodeInfo start with a language folder, followed by a path part from the package and then the
 * numbers or names. The Master variants call the ordinary ones with the language fixed to English.
 */
#include "game/flow/ContentPaths.h"

#include <algorithm>

#include "engine/text/NumberFormat.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"

namespace hog {

namespace {

std::string Decimal(int value) { return stage::NumberFormat::ToDecimal(value); }

// The current language is asked for on each call, so paths are not tied to the language the game
// started in.
std::string Language(std::string_view language) {
    return language.empty() ? ProgressManager::GetLanguage() : std::string(language);
}

}  // namespace

// No slash follows the code, so the package's path parts have to begin with one.
std::string ContentPaths::LanguageFolder(std::string_view language) { return LANGUAGES_FOLDER + Language(language); }

std::string ContentPaths::ChapterInfo(const PackageInfo& package, int chapterNumber, std::string_view language) {
    return LanguageFolder(language) + package.GetChapterInfoPath() + Decimal(chapterNumber);
}

std::string ContentPaths::ChapterInfoMaster(const PackageInfo& package, int chapterNumber) {
    return ChapterInfo(package, chapterNumber, MASTER_LANGUAGE);
}

// The last part stays the English word in every language and just the folder changes, so a
// translated word must not be passed.
std::string ContentPaths::ClueInfo(const PackageInfo& package, int chapterNumber, std::string_view englishWord,
                                   std::string_view language) {
    return LanguageFolder(language) + package.GetCluesInfoPath() + Decimal(chapterNumber) + "/" +
           std::string(englishWord);
}

std::string ContentPaths::ClueInfoMaster(const PackageInfo& package, int chapterNumber, std::string_view englishWord) {
    return ClueInfo(package, chapterNumber, englishWord, MASTER_LANGUAGE);
}

// Chapter 3, episode 7: min(7, 5) is 5, so the path ends in 3_Episodes/Episode_5, while episode 2
// keeps its own Episode_2. No language folder is added: one asset serves all languages.
std::string ContentPaths::EpisodeInfo(const PackageInfo& package, int chapterNumber, int episodeNumber) {
    return package.GetEpisodesInfoPath() + Decimal(chapterNumber) + "_Episodes/Episode_" +
           Decimal(std::min(episodeNumber, LAST_EPISODE_DATA));
}

std::string ContentPaths::EpisodeConversation(const PackageInfo& package, int chapterNumber,
                                              std::string_view conversationId, std::string_view language) {
    return LanguageFolder(language) + package.GetConversationsInfoPath() + Decimal(chapterNumber) + "/" +
           std::string(conversationId);
}

// The episode number is not capped as in EpisodeInfo: episode 7 gives _episode_7.
std::string ContentPaths::MenuConversation(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                           std::string_view language) {
    return LanguageFolder(language) + package.GetMenuConversationsInfoPath() + Decimal(chapterNumber) +
           "_episode_" + Decimal(episodeNumber);
}

std::string ContentPaths::Tutorial(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                   std::string_view language) {
    return LanguageFolder(language) + package.GetTutorialPath() + Decimal(chapterNumber) + "_episode_" +
           Decimal(episodeNumber);
}

}  // namespace hog
