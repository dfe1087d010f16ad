/*
 * Answers questions about the host from environment variables and hands web addresses to SDL. The
 * language lookup picks one locale text and reduces it to a two-letter code, while opening an
 * address first checks the headless switch, an atomic flag that any thread may read.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <atomic>
#include <cctype>
#include <cstdlib>

namespace stage {

namespace {

std::atomic<bool> sHeadless{false};

// An unset variable and an empty one look the same to callers. The view points into the
// environment, so it must not be kept across changes to it.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string Platform::Name() { return "Linux"; }

std::string Platform::LanguageFromLocale(std::string_view locale) {
    // The language is what comes before the territory, codeset or modifier.
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string_view language = locale.substr(0, end);
    // "C", "POSIX" and three-letter codes all end here and become "en".
    if (language.size() != 2) return "en";
    std::string code;
    for (unsigned char c : language) {
        // The range check keeps out non-ASCII letters that isalpha may accept under some locales.
        if (!std::isalpha(c) || c > 0x7f) return "en";
        code += char(std::tolower(c));
    }
    return code;
}

std::string Platform::SystemLanguage() {
    // LANGUAGE is a colon-separated list of preferences; its first entry wins.
    std::string_view chosen = Variable("LANGUAGE");
    // "fr:en" becomes "fr"; without a colon the whole text is kept.
    chosen = chosen.substr(0, chosen.find(':'));
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!chosen.empty()) break;
        chosen = Variable(name);
    }
    return LanguageFromLocale(chosen);
}

bool Platform::OpenUrl(const std::string& url) {
    if (url.empty()) {
        Log::Write("PLATFORM", "No address to open");
        return false;
    }
    if (IsHeadless()) {
        Log::Write("PLATFORM", "Open URL (headless, not opened): " + url);
        // Reported as success, so callers behave as they would with a browser.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Write("PLATFORM", "Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Write("PLATFORM", "Opened URL: " + url);
    return true;
}

void Platform::SetHeadless(bool headless) { sHeadless = headless; }

bool Platform::IsHeadless() { return sHeadless || Variable("SDL_VIDEODRIVER") == "dummy"; }

}  // namespace stage
