/*
 * Checks the Linux build's platform answers: its name, the language taken from locale text or
 * environment variables, and headless mode. Language cases go from pure text parsing to the search
 * through the variables, with "en" as the fallback. Headless mode can come from the explicit
 * switch or from SDL's dummy video driver, so the last test tries each alone.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

using stage::Platform;

TEST(Platform, DesktopBuildIsNotAndroid) {
    EXPECT_FALSE(Platform::IsAndroid());
    EXPECT_EQ(Platform::Name(), "Linux");
}

TEST(Platform, LocaleTextGivesATwoLetterLanguage) {
    struct Case { const char* locale; const char* language; };
    // The part before "_", "-", "." or "@" must be exactly two ASCII letters, and it is lowered:
    // "RU_ru.KOI8-R" gives "ru". "fil" is not shortened to "fi", and neither a digit nor the two
    // bytes of an accented letter counts as a letter.
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE", "de"}, {"it", "it"}, {"pt-BR", "pt"}, {"RU_ru.KOI8-R", "ru"},
        {"ja_JP.eucJP@traditional", "ja"}, {"ko_KR.UTF-8", "ko"}, {"es_ES@euro", "es"}, {"zh_CN.UTF-8", "zh"},
        {"C", "en"}, {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", "en"}, {"fil_PH", "en"}, {"1x_YY", "en"},
        {"e\xc3\xa9_FR", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.language);
    }
}

TEST(Platform, SystemLanguageTakesTheFirstVariableThatIsSet) {
    struct Case { const char* language; const char* lcAll; const char* lcMessages; const char* lang; const char* expected; };
    // The variables are listed in order of precedence. An empty value counts as unset, but "C"
    // counts as set, so it gives "en" and the French `LANG` after it is not consulted. `LANGUAGE`
    // may hold a list, of which the first entry is taken.
    const Case cases[] = {
        {"it:fr", "de_DE.UTF-8", "es_ES", "ru_RU", "it"},
        {"", "de_DE.UTF-8", "es_ES", "ru_RU", "de"},
        {nullptr, nullptr, "es_ES", "ru_RU", "es"},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, "C", nullptr, "fr_FR", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new scope for each case restores the machine's values in between. All four variables
        // are set or cleared below, so the tester's own locale cannot leak in.
        ScopedEnvironment env;
        const std::pair<const char*, const char*> vars[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        for (const auto& [name, value] : vars) {
            if (value) env.Set(name, value); else env.Clear(name);
        }
        EXPECT_EQ(Platform::SystemLanguage(), c.expected);
    }
}

TEST(Platform, HeadlessRunsLogAddressesInsteadOfOpeningThem) {
    ScopedEnvironment env;
    // Without the variable, headless mode depends on the switch alone. The check after switching
    // it off relies on this too.
    env.Clear("SDL_VIDEODRIVER");
    Platform::SetHeadless(true);
    {
        stage::LogCapture log;
        EXPECT_TRUE(Platform::OpenUrl("https://store.inkwell-games.example/app/com.inkwell.hiddencases"));
        EXPECT_TRUE(log.Contains("PLATFORM", "https://store.inkwell-games.example/app/com.inkwell.hiddencases"));
        EXPECT_FALSE(Platform::OpenUrl(""));
    }
    Platform::SetHeadless(false);
    EXPECT_FALSE(Platform::IsHeadless());
    env.Set("SDL_VIDEODRIVER", "dummy");
    EXPECT_TRUE(Platform::IsHeadless());
}
