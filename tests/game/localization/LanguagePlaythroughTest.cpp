/*
 * Plays the booted game by taps and checks that its language reaches the settings dialog, the
 * panel words, the pause dialog and the stored preferences, and that the sound settings leave the
 * clock alone. A test boots on a system language, taps its way on, lets time pass so that dialogs
 * can open or close, and then reads what is shown. Loops boot the game again for each case, so the
 * GameController instance has to be fetched anew after the chapter opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/episode/EpisodeEndTexts.h"
#include "game/episode/FindableObject.h"
#include "game/episode/Timer.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/WordInfo.h"
#include "game/localization/LanguagesController.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/DialogsController.h"
#include "game/menus/SettingsDialog.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "engine/audio/AudioSource.h"
#include "game/story/DialogSystemController.h"
#include "game/support/BootedGame.h"

namespace hog {
namespace {

constexpr const char* SETTINGS = "MenuDialogs/SettingsDialog";

class LanguagePlaythrough : public testing::BootedGame {
protected:
    // Gives an empty name when the object, its image or its sprite is missing, so a test fails on
    // the comparison of names instead of reading through null.
    static std::string FlagShown() {
        const stage::Object* flag = stage::World::FindByPath(std::string(SETTINGS) + "/Body/Flag", true);
        const stage::UiImage* image = flag ? flag->GetComponent<stage::UiImage>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->GetName() : "";
    }
    static SettingsDialog* Settings() {
        stage::Object* o = stage::World::FindByPath(SETTINGS, true);
        return o ? o->GetComponent<SettingsDialog>() : nullptr;
    }
};

TEST_F(LanguagePlaythrough, TheSettingsDialogShowsTheSystemsLanguageInItsOwnWordsAndFlag) {
    struct Case {
        const char* system;
        const char* code;
        const char* title;
        const char* flag;
    };
    const Case cases[] = {{"ja_JP.UTF-8", "JA", "設定", "flag_ja"},
                          {"ru_RU.UTF-8", "RU", "Настройки", "flag_ru"},
                          {"de_DE.UTF-8", "DE", "Einstellungen", "flag_de"},
                          {"ko_KR.UTF-8", "KO", "설정", "flag_ko"}};
    for (const Case& c : cases) {
        stage::LogCapture quiet;
        ASSERT_TRUE(BootToPackages(c.system)) << c.system;
        // c.flag + 5 skips "flag_", so "flag_ja" gives the shot the ending "ja".
        TakeShot(std::string("packages_") + (c.flag + 5));
        TapElement("MenuDialogs/SettingsButton");
        stage::FrameLoop::Advance(1, FRAME);
        ASSERT_TRUE(Shown(SETTINGS)) << c.system;
        EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/LanguageCode"), c.code);
        EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/SettingsTitle"), c.title);
        // The expected text is translated by the running game, so this check follows the current
        // language, while the title above is compared with fixed words.
        EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/SoundState"), LocalizedText::Translate("settings.on"));
        EXPECT_NE(FlagShown().find(c.flag), std::string::npos) << FlagShown();
        TakeShot(std::string("settings_") + (c.flag + 5));
    }
}

TEST_F(LanguagePlaythrough, ArrowsWalkTheListAndSaveSwitchesTheGameAndEveryOpenLabel) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootToPackages("ja_JP.UTF-8"));
    TapElement("MenuDialogs/SettingsButton");
    stage::FrameLoop::Advance(1, FRAME);
    // From JA: KO, ZH, RU, then round to EN; back from EN to RU.
    const char* right[] = {"KO", "ZH", "RU", "EN"};
    for (const char* code : right) {
        TapElement(std::string(SETTINGS) + "/Body/LanguageRight");
        EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/LanguageCode"), code);
    }
    TapElement(std::string(SETTINGS) + "/Body/LanguageLeft");
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/LanguageCode"), "RU");
    EXPECT_NE(FlagShown().find("flag_ru"), std::string::npos);
    // Nothing is kept before Save.
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), "JA");
    // The switch shows its new state at once but writes nothing: the preference keeps 1 until
    // Save, and the label uses the saved language, not the RU picked in the list.
    TapElement(std::string(SETTINGS) + "/Body/SoundSwitch");
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/SoundState"), "オフ") << "labels stay Japanese until saved";
    EXPECT_EQ(GamePreferences::Get(PrefKeys::SOUND_STATE), 1);

    TapElement(std::string(SETTINGS) + "/Body/Save");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), "RU");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::SOUND_STATE), 0);
    EXPECT_EQ(GamePreferences::Get(PrefKeys::MUSIC_STATE), 1);
    // Every label of the screen switched at once, the closing dialog's and the hidden rate
    // dialog's when shown.
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/SettingsTitle"), "Настройки");
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_FALSE(Shown(SETTINGS));
    stage::World::FindObjectOfType<DialogsController>()->ShowRateDialog(true);
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_EQ(TextAt("MenuDialogs/RateDialog/Body/RateTitle"), "Нравятся расследования?");
    TakeShot("rate_ru");

    // The next episode is Russian from its first word.
    stage::World::FindObjectOfType<DialogsController>()->ShowRateDialog(false);
    ASSERT_TRUE(OpenChapterOne());
    for (const std::string& word : GameController::Instance->GetWords()) {
        if (word.empty()) continue;
        // In UTF-8 the Russian letters begin with byte 0xD0 or 0xD1: "К" is D0 9A. One such byte
        // is enough here. The cast is needed because a signed char would make these values
        // negative and never equal.
        const bool cyrillic = std::any_of(word.begin(), word.end(), [](char ch) { return (unsigned char)ch == 0xD0 || (unsigned char)ch == 0xD1; });
        EXPECT_TRUE(cyrillic) << word;
    }
}

TEST_F(LanguagePlaythrough, AStoredLanguageMissingFromTheListShowsEnglish) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootToPackages("en_US.UTF-8"));
    // Stored after the boot, so that the dialog itself meets a code it does not list, with no
    // start of the game in between to settle it.
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("xx"));
    TapElement("MenuDialogs/SettingsButton");
    stage::FrameLoop::Advance(1, FRAME);
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Body/LanguageCode"), "EN");
    EXPECT_NE(FlagShown().find("flag_en"), std::string::npos);
}

TEST_F(LanguagePlaythrough, AnEpisodeOnAForeignSystemShowsItsWordsAndDialogsInThatLanguage) {
    struct Case {
        const char* system;
        AvailableLanguages language;
        const char* folder;
    };
    const Case cases[] = {{"ja_JP.UTF-8", AvailableLanguages::JA, "ja"},
                          {"ru_RU.UTF-8", AvailableLanguages::RU, "ru"},
                          {"de_DE.UTF-8", AvailableLanguages::DE, "de"},
                          {"ko_KR.UTF-8", AvailableLanguages::KO, "ko"}};
    for (const Case& c : cases) {
        stage::LogCapture quiet;
        ASSERT_TRUE(BootToPackages(c.system)) << c.system;
        ASSERT_TRUE(OpenChapterOne()) << c.system;
        GameController& game = *GameController::Instance;
        int shown = 0;
        for (const std::string& word : game.GetWords()) {
            if (word.empty()) continue;
            ++shown;
            bool matched = false;
            for (const auto& ref : game.GetGeneratedObjects()) {
                auto* f = ref ? ref->GetComponent<FindableObject>() : nullptr;
                if (!f) continue;
                // The panel text may run on after the object's word, so only as many bytes as that
                // word has are compared. For "Ring" that is the first four; a panel text shorter
                // than the word cannot match.
                if (f->GetWord() == word.substr(0, f->GetWord().size())) matched = true;
                // German shares a few words with English ("Ring"); the other three share none.
                if (c.language != AvailableLanguages::DE) {
                    EXPECT_NE(f->GetWord(), f->GetEnglishWord()) << c.system << " " << f->GetEnglishWord();
                }
            }
            EXPECT_TRUE(matched) << c.system << " " << word;
        }
        // The panel shows four words at a time; empty slots were skipped above.
        EXPECT_EQ(shown, 4) << c.system;
        stage::FrameLoop::Advance(0.5, FRAME);
        TakeShot(std::string("episode_") + c.folder);
        TapElement("EpisodeCanvas/PauseButton");
        stage::FrameLoop::Advance(1, FRAME);
        // The expected title is read from the language's own folder, so the pause dialog is
        // compared with the content and not with words repeated here.
        const auto texts = stage::Resources::Load<EpisodeEndTexts>(ContentPaths::LanguageFolder(c.folder) + EpisodeEndTexts::RESOURCE_NAME);
        ASSERT_TRUE(texts);
        EXPECT_EQ(TextAt("DialogsCanvas/LevelPausedDialog/Body/Title"), texts->pauseTitle) << c.system;
        TakeShot(std::string("pause_") + c.folder);
    }
}

TEST_F(LanguagePlaythrough, AChangeOfLanguageDuringAnEpisodeSwitchesItsWordsAndPlayGoesOn) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootToPackages("en_US.UTF-8"));
    ASSERT_TRUE(OpenChapterOne());
    GameController& game = *GameController::Instance;
    // Two finds come first, so the change of language meets an episode already in progress. The
    // wait after each tap lets the find run its course before the next target is looked up.
    for (int i = 0; i < 2; ++i) {
        stage::Object* target = NextTarget(game);
        ASSERT_TRUE(target);
        TapWorld(target->GetTransform().GetPosition());
        stage::FrameLoop::Advance(2.2, FRAME);
    }
    // No frame passes between the two copies, so index i is the same place in the panel in both
    // and the words can be compared in pairs.
    const std::vector<std::string> english = game.GetWords();
    LanguagesController::Instance->ChangeLanguage("JA");
    const std::vector<std::string> japanese = game.GetWords();
    ASSERT_EQ(japanese.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        if (english[i].empty()) continue;
        EXPECT_NE(japanese[i], english[i]) << i;
        // Japanese kana and common kanji begin with byte 0xE3 or higher in UTF-8: "鍵" is E9 8D B5.
        // ASCII stays below 0x80 and continuation bytes below 0xC0, so a plain English word cannot
        // pass. Without the cast a signed char would never reach 0xE3.
        EXPECT_TRUE(std::any_of(japanese[i].begin(), japanese[i].end(), [](char ch) { return (unsigned char)ch >= 0xE3; }))
            << japanese[i];
    }
    stage::FrameLoop::Advance(0.5, FRAME);
    TakeShot("episode_switched_to_ja");
    const int found = FindEveryWord(game);
    EXPECT_TRUE(game.GetGameStatus()) << "the episode ends in the new language after " << found << " more finds";
    // Seven finds remain after the two made in English; the change neither loses nor adds a word.
    EXPECT_EQ(found, 7);
}

TEST_F(LanguagePlaythrough, TheOfficeEpisodePlaysItsRainLoopInPlaceOfTheMusicAndTheVictoryLowersIt) {
    stage::LogCapture quiet;
    ASSERT_TRUE(BootToPackages("en_US.UTF-8"));
    ASSERT_TRUE(OpenChapterOne());
    SFXPlayingGameplaySounds* sounds = SFXPlayingGameplaySounds::Instance.Get();
    ASSERT_NE(sounds, nullptr);
    stage::AudioSource* ambient = sounds->GetAmbient();
    ASSERT_NE(ambient, nullptr);
    ASSERT_NE(ambient->GetClip(), nullptr);
    EXPECT_NE(ambient->GetClip()->GetName().find("rain"), std::string::npos) << ambient->GetClip()->GetName();
    EXPECT_TRUE(ambient->IsPlaying());
    EXPECT_FALSE(sounds->GetBackgroundMusic()->IsPlaying());
    FindEveryWord(*GameController::Instance);
    ASSERT_TRUE(GameController::Instance->GetGameStatus());
    // The result of this wait is not asserted: it ends when the conversation opens or after 4 /
    // FRAME steps. The conversation then has to be pressed through before the completed dialog can
    // be expected.
    stage::FrameLoop::RunUntil([] { return DialogSystemController::isConversationShows; }, int(4 / FRAME), FRAME);
    PressThroughConversation();
    ASSERT_TRUE(stage::FrameLoop::RunUntil([] { return Shown("DialogsCanvas/EpisodeCompletedDialog"); }, 900, FRAME));
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.1f) << "the victory ducks the loop";
}

TEST_F(LanguagePlaythrough, TheSilentSwitchesKeepEveryTiming) {
    struct Run {
        float remaining = 0;
        std::string words;
    };
    // Everything but the three switches is the same in both runs: boot, waits and taps. A
    // difference in the remaining time then points to the sound. The lambda uses EXPECT because
    // ASSERT returns without a value, and this one has to return a Run.
    auto play = [&](int state) {
        Run run;
        stage::LogCapture quiet;
        EXPECT_TRUE(BootToPackages("en_US.UTF-8"));
        // Written after the boot and before the chapter opens, so the whole episode runs with the
        // switches set.
        GamePreferences::Set(PrefKeys::SOUND_STATE, state);
        GamePreferences::Set(PrefKeys::MUSIC_STATE, state);
        GamePreferences::Set(PrefKeys::VOICEOVER_STATE, state);
        EXPECT_TRUE(OpenChapterOne());
        stage::FrameLoop::Advance(3, FRAME);
        for (int i = 0; i < 3; ++i) TapWorld({0.05f, -2.6f, 0});
        stage::FrameLoop::Advance(2, FRAME);
        run.remaining = stage::World::FindObjectOfType<Timer>()->GetTimeRemaining();
        return run;
    };
    const Run loud = play(1);
    const Run silent = play(0);
    EXPECT_FLOAT_EQ(loud.remaining, silent.remaining);
}

}  // namespace
}  // namespace hog
