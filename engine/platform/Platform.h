#pragma once
#include <string>
#include <string_view>

namespace stage {

// What the game may ask about the machine it runs on: which platform this is, the player's
// language, and opening a web page or store page outside the game.
class Platform {
public:
    // This build is the desktop one; the game's Android-only rules (the free-space check) are off.
    static bool IsAndroid() { return false; }
    // "Linux" for this build.
    static std::string Name();

    // The system language as a lower-case two-letter code ("fr"), from LANGUAGE (its first
    // entry), else LC_ALL, else LC_MESSAGES, else LANG; "en" when none names a language
    // ("C", "POSIX", empty). The game maps codes onto the languages it ships.
    static std::string SystemLanguage();
    // The rule applied to one locale text: "fr_FR.UTF-8" → "fr", "pt-BR" → "pt", "C" → "en".
    static std::string LanguageFromLocale(std::string_view locale);

    // Opens the address in the system's browser or store app; true when handed over. Headless
    // runs only log the address (the automation reads the log), as do runs with no video.
    static bool OpenUrl(const std::string& url);

    // Headless runs open no windows or browsers. Also on when SDL_VIDEODRIVER is "dummy".
    static void SetHeadless(bool headless);
    static bool IsHeadless();
};

}  // namespace stage
