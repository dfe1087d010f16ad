/*
 * Checks how the game's language is chosen at the start, stored, and passed on to labels,
 * listeners, fonts and content paths. The environment variable LANGUAGE stands for the system's
 * setting. The controller stores its choice in upper case, while content paths and listeners see
 * it in lower case through ProgressManager. Variable and store both outlive a single start, so
 * they have to be set or cleared before a controller is created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/WordInfo.h"
#include "game/localization/ILanguageListener.h"
#include "game/localization/LanguagesController.h"
#include "game/localization/LocalizedText.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

constexpr float FRAME = 1.0f / 60;

class RecordingScreen : public stage::Component, public ILanguageListener {
public:
    // Notes the language as ProgressManager gives it at the moment of the call, so a listener told
    // before the new code was stored would record the old one.
    void LanguageChanged() override { heard.push_back(ProgressManager::GetLanguage()); }
    std::vector<std::string> heard;
};

class LanguagesControllerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::Localization::Reset();
        const char* language = std::getenv("LANGUAGE");
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        _savedLanguage = language ? language : "";
        stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so tests that run after this one would
        // otherwise start on the language set here.
        setenv("LANGUAGE", _savedLanguage.c_str(), 1);
        stage::Localization::Reset();
        GameFixture::TearDown();
    }
    // A first start on a system set to this language.
    static LanguagesController* StartOn(const std::string& systemLanguage) {
        // The variable has to be in place before the component is created, since its start-up
        // takes the system's language from it.
        setenv("LANGUAGE", systemLanguage.c_str(), 1);
        auto* controller = stage::Object::Create("LanguagesController")->AddComponent<LanguagesController>();
        stage::FrameLoop::Step(FRAME);
        stage::FrameLoop::Step(FRAME);
        return controller;
    }
    std::string _savedLanguage;
};

TEST_F(LanguagesControllerTest, FirstStartTakesTheSystemLanguageByTheTableAndChineseStartsInEnglish) {
    struct Case {
        const char* system;
        const char* stored;
        AvailableLanguages locale;
    };
    // Dutch is not among the game's languages and falls back to English.
    const Case cases[] = {
        {"en_GB.UTF-8", "EN", AvailableLanguages::EN}, {"ru_RU.UTF-8", "RU", AvailableLanguages::RU},
        {"it_IT.UTF-8", "IT", AvailableLanguages::IT}, {"de_DE.UTF-8", "DE", AvailableLanguages::DE},
        {"pt_BR.UTF-8", "PT", AvailableLanguages::PT}, {"es_ES.UTF-8", "ES", AvailableLanguages::ES},
        {"ja_JP.UTF-8", "JA", AvailableLanguages::JA}, {"zh_CN.UTF-8", "EN", AvailableLanguages::EN},
        {"ko_KR.UTF-8", "KO", AvailableLanguages::KO}, {"fr_FR.UTF-8", "FR", AvailableLanguages::FR},
        {"nl_NL.UTF-8", "EN", AvailableLanguages::EN},
    };
    for (const Case& c : cases) {
        // A language stored by the last case would win over the system's one.
        Store().DeleteAll();
        LanguagesController* controller = StartOn(c.system);
        EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), c.stored) << c.system;
        // The value of the enum serves as the index of the locale, so the two orders have to
        // agree.
        EXPECT_EQ(stage::Localization::SelectedIndex(), static_cast<int>(c.locale)) << c.system;
        stage::World::Destroy(controller->GetObject());
        stage::FrameLoop::Step(FRAME);
    }
}

TEST_F(LanguagesControllerTest, AStoredLanguageWinsOverTheSystemOneAndLowerCaseStillMapsToItsFields) {
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("de"));
    EXPECT_EQ(ProgressManager::GetLanguage(), "de");
    EXPECT_EQ(LanguagesController::CurrentLanguage(), AvailableLanguages::DE);
    const auto word = stage::Resources::Load<WordInfo>("Words/compass");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->GetWordForLanguage(LanguagesController::CurrentLanguage()), "Kompass");
    // The stored "de" beats the Japanese system, and the start writes it back in upper case.
    StartOn("ja_JP.UTF-8");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), "DE");
    EXPECT_EQ(stage::Localization::SelectedIndex(), static_cast<int>(AvailableLanguages::DE));
}

TEST_F(LanguagesControllerTest, AStoredCodeOfBadShapeNeverReachesAPath) {
    struct Case {
        const char* stored;
        const char* language;  // as paths see it
    };
    // The shape is judged, not the meaning: "xx" is no known language but passes, "RU" is put in
    // lower case to give "languages/ru", and "../../etc" or the nine letters of "abcdefghi" fall
    // back to "en".
    const Case cases[] = {{"../../etc", "en"}, {"ja/../../x", "en"}, {"", "en"}, {"abcdefghi", "en"},
                          {"xx", "xx"}, {"RU", "ru"}};
    for (const Case& c : cases) {
        GamePreferences::Set(PrefKeys::LANGUAGE, std::string(c.stored));
        EXPECT_EQ(ProgressManager::GetLanguage(), c.language) << c.stored;
        EXPECT_EQ(ContentPaths::LanguageFolder(), std::string("languages/") + c.language) << c.stored;
    }
    // The controller then settles a code outside the table on English.
    GamePreferences::Set(PrefKeys::LANGUAGE, std::string("../../etc"));
    // A stored code that cannot be used still keeps the system's language out: the result is
    // English, not French.
    StartOn("fr_FR.UTF-8");
    EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), "EN");
}

TEST_F(LanguagesControllerTest, RussianTakesItsOwnWordsFont) {
    LanguagesController* controller = StartOn("ru_RU.UTF-8");
    auto english = std::make_shared<stage::Font>();
    auto russian = std::make_shared<stage::Font>();
    // Two empty fonts are enough, since the checks compare pointers and draw no text.
    controller->SetWordsFonts(english, russian);
    EXPECT_EQ(controller->GetWordsFont(), russian);
    controller->ChangeLanguage("FR");
    EXPECT_EQ(controller->GetWordsFont(), english);
    controller->ChangeLanguage("ru");
    EXPECT_EQ(LanguagesController::WordsFont(), russian);
}

TEST_F(LanguagesControllerTest, AChangeRelabelsEveryOpenScreenAtOnce) {
    LanguagesController* controller = StartOn("en_US.UTF-8");
    stage::Object* canvas = stage::Object::Create("Canvas");
    canvas->AddComponent<stage::Canvas>();
    canvas->AddComponent<stage::RectTransform>();
    stage::Object* title = stage::Object::Create("Title", canvas);
    title->AddComponent<stage::RectTransform>();
    auto* text = title->AddComponent<stage::Text>();
    auto* label = title->AddComponent<LocalizedText>();
    label->SetKey("settings.title");
    // Created after the start, so its list holds just the six changes below and not the start
    // itself.
    auto* screen = stage::Object::Create("Screen")->AddComponent<RecordingScreen>();
    stage::FrameLoop::Step(FRAME);
    EXPECT_EQ(text->GetText(), "Settings");

    const std::pair<const char*, const char*> changes[] = {
        {"JA", "設定"}, {"RU", "Настройки"}, {"DE", "Einstellungen"}, {"KO", "설정"}, {"ZH", "设置"}, {"EN", "Settings"}};
    for (const auto& [code, expected] : changes) {
        controller->ChangeLanguage(code);
        // No frame passes: the label has already switched.
        EXPECT_EQ(text->GetText(), expected) << code;
        EXPECT_EQ(GamePreferences::Get(PrefKeys::LANGUAGE), code);
    }
    // One entry per change, in order, so no call is lost or doubled. The codes are in lower case
    // here although the store holds them in upper case.
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"ja", "ru", "de", "ko", "zh", "en"}));
    // A hidden label catches up when shown again.
    title->SetActive(false);
    // Changed while the label is inactive; its text is read straight after it is shown, with no
    // frame in between.
    controller->ChangeLanguage("IT");
    title->SetActive(true);
    EXPECT_EQ(text->GetText(), "Impostazioni");
}

TEST_F(LanguagesControllerTest, EveryInterfaceTextExistsInEveryLanguage) {
    StartOn("en_US.UTF-8");
    const char* keys[] = {"settings.title", "settings.sound", "settings.music", "settings.voiceover", "settings.language",
                          "settings.on", "settings.off", "settings.save", "rate.title", "rate.text", "rate.button",
                          "rate.later", "follow.title", "follow.text", "follow.button", "follow.later"};
    stage::LogCapture log;
    std::set<std::string> titles;
    for (const std::string& code : LanguagesController::LocaleCodes()) {
        LanguagesController::Instance->ChangeLanguage(code);
        // A translation equal to its key counts as missing.
        for (const char* key : keys) EXPECT_NE(LocalizedText::Translate(key), key) << code << " " << key;
        titles.insert(LocalizedText::Translate("settings.title"));
    }
    EXPECT_FALSE(log.Contains("LOCALE"));
    // The set keeps equal titles once, so two languages with the same title would leave fewer than
    // ten.
    EXPECT_EQ(titles.size(), 10u) << "each language has its own words";
}

}  // namespace
}  // namespace hog
