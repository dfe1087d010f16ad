#pragma once
#include <string>
#include <string_view>

namespace hog {

class PackageInfo;

// Resource paths of the authored content, formed from a package's path parts, the language
// code and decimal chapter and episode numbers. Localized assets live under "languages/<code>";
// the English copy under "languages/en" carries the pictures, sounds and numbers. A language
// left empty means the player's current one.
class ContentPaths {
public:
    static constexpr const char* LANGUAGES_FOLDER = "languages/";
    static constexpr const char* MASTER_LANGUAGE = "en";
    // Episodes from this index on share the data asset of this episode.
    static constexpr int LAST_EPISODE_DATA = 5;

    // "languages/" + code.
    static std::string LanguageFolder(std::string_view language = {});

    // The chapter's data (a case's data for CASES): localized text, or the English copy.
    static std::string ChapterInfo(const PackageInfo& package, int chapterNumber, std::string_view language = {});
    static std::string ChapterInfoMaster(const PackageInfo& package, int chapterNumber);
    // A clue named by the English word of its object.
    static std::string ClueInfo(const PackageInfo& package, int chapterNumber, std::string_view englishWord,
                                std::string_view language = {});
    static std::string ClueInfoMaster(const PackageInfo& package, int chapterNumber, std::string_view englishWord);
    // Episodes 5, 6 and 7 all read the data of episode 5.
    static std::string EpisodeInfo(const PackageInfo& package, int chapterNumber, int episodeNumber);
    static std::string EpisodeConversation(const PackageInfo& package, int chapterNumber,
                                           std::string_view conversationId, std::string_view language = {});
    static std::string MenuConversation(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                        std::string_view language = {});
    static std::string Tutorial(const PackageInfo& package, int chapterNumber, int episodeNumber,
                                std::string_view language = {});
};

}  // namespace hog
