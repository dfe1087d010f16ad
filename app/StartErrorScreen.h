#pragma once
#include <string>

namespace hog {

// What a window shows when the game's first scene cannot be loaded: a plain screen saying so in
// the player's language, built in code because the content it would come from is what failed.
class StartErrorScreen {
public:
    // Replaces the world with the screen, in the language of the two-letter code ("en" when the
    // game does not ship it).
    static void Show(const std::string& language);
    // The screen's title and advice in that language.
    static std::string Title(const std::string& language);
    static std::string Advice(const std::string& language);
};

}  // namespace hog
