/*
 * Checks how game content is located, loaded and presented, mostly by comparing results with
 * tables of expected values. The fixture gives each test a packages controller and a resource
 * root; tests that need data write JSON assets under that root, load them back by path without the
 * extension and read them through their getters. The language preference, the stored choices and
 * the current package live outside the values being checked, so a test sets them before it asks
 * for a result. The last two tests work on live components: the controller's single instance, and
 * an episode that hides objects while dialogs are open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/CaseChaptersInfo.h"
#include "game/flow/ChapterInfo.h"
#include "game/flow/ClueInfo.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/Episode.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/WordInfo.h"
#include "support/GameFixture.h"

namespace hog {
namespace {

class ContentCatalogueTest : public testing::GameFixture {
protected:
    // This override replaces the fixture's own SetUp, so it has to call it itself. The resource
    // root set here must stay the folder WriteAsset writes to, or the assets a test writes would
    // not be found by Resources::Load.
    void SetUp() override {
        GameFixture::SetUp();
        controller = MakePackagesController();
        stage::Resources::SetRoots({_folder / "resources"});
    }
    // Writes "<resources>/<path>.asset.json".
    void WriteAsset(const std::string& path, const std::string& json) {
        const std::filesystem::path file = _folder / ("resources/" + path + ".asset.json");
        // An ofstream does not create missing folders: without this the open would fail silently
        // and the test would later see a missing asset.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight after.
        std::ofstream(file) << json;
    }
    PackagesController* controller = nullptr;
};

TEST_F(ContentCatalogueTest, ResourcePathsFollowTheSchemeForEveryKindOfContent) {
    // Must come before the table, because the paths are computed while the array is being
    // initialized. The preference is upper case but the folder in the paths is lower case: "RU"
    // gives "languages/ru". The Master variants and an explicit language argument ignore the
    // preference.
    GamePreferences::Set(PrefKeys::LANGUAGE, "RU");
    const PackageInfo& p = *part1;
    struct Case {
        std::string path;
        std::string expected;
    };
    // Episode numbers above 5 share the data of episode 5, so 5, 6 and 7 all give "Episode_5".
    // Episode data and chapter templates have no language folder, and the template path depends on
    // the chapter alone: chapter 10, episode 7 gives "Chapter_10".
    const Case cases[] = {
        {ContentPaths::ChapterInfo(p, 3), "languages/ru/Test/ChaptersInfo/Chapter_3"},
        {ContentPaths::ChapterInfoMaster(p, 3), "languages/en/Test/ChaptersInfo/Chapter_3"},
        {ContentPaths::ClueInfo(p, 12, "Old Key"), "languages/ru/Test/CluesInfo/Chapter_12/Old Key"},
        {ContentPaths::ClueInfoMaster(p, 12, "Old Key"), "languages/en/Test/CluesInfo/Chapter_12/Old Key"},
        {ContentPaths::EpisodeInfo(p, 2, 0), "Test/EpisodesInfo/Chapter_2_Episodes/Episode_0"},
        {ContentPaths::EpisodeInfo(p, 2, 4), "Test/EpisodesInfo/Chapter_2_Episodes/Episode_4"},
        {ContentPaths::EpisodeInfo(p, 2, 5), "Test/EpisodesInfo/Chapter_2_Episodes/Episode_5"},
        {ContentPaths::EpisodeInfo(p, 2, 6), "Test/EpisodesInfo/Chapter_2_Episodes/Episode_5"},
        {ContentPaths::EpisodeInfo(p, 2, 7), "Test/EpisodesInfo/Chapter_2_Episodes/Episode_5"},
        {ContentPaths::EpisodeConversation(p, 1, "intro"), "languages/ru/Test/Conversations/Chapter_1/intro"},
        {ContentPaths::EpisodeConversation(p, 1, "intro", "en"), "languages/en/Test/Conversations/Chapter_1/intro"},
        {ContentPaths::MenuConversation(p, 4, 2), "languages/ru/Test/MenuConversations/Chapter_4_episode_2"},
        {ContentPaths::Tutorial(p, 0, 1), "languages/ru/Test/Tutorials/Chapter_0_episode_1"},
        {p.GetChapterPath(10, 7), "Test/ChapterTemplates/Chapter_10"},
        {controller->GetChapterPath(0, 0), "Test/ChapterTemplates/Chapter_0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path, c.expected);
}

TEST_F(ContentCatalogueTest, ACaseEpisodeIsPlayedInTheSceneItsCaseNames) {
    GamePreferences::Set(PrefKeys::LANGUAGE, "DE");
    WriteAsset("languages/de/Test/ChaptersInfo/Chapter_2",
               R"({"type": "CaseChaptersInfo", "chapterName": "Der Fall", "_chapterNumbers": [4, 9, 6]})");
    // Here cases is the fixture's package. With it current, the scene comes from the chapter data
    // of the case instead of from the chapter number.
    controller->SetPackageInfo(cases);
    struct Case {
        int episode;
        std::string expected;
    };
    // The episode indexes _chapterNumbers, which is [4, 9, 6] for chapter 2: episode 1 takes the
    // second number and so plays in Chapter_9. The order in the asset therefore matters and need
    // not be ascending.
    const Case table[] = {
        {0, "Test/ChapterTemplates/Chapter_4"},
        {1, "Test/ChapterTemplates/Chapter_9"},
        {2, "Test/ChapterTemplates/Chapter_6"},
    };
    for (const Case& c : table) EXPECT_EQ(controller->GetChapterPath(2, c.episode), c.expected);

    // Starts capturing before the failing calls so that their messages can be checked. Both
    // failures give an empty path: episode 3 is past the end of the three numbers, and chapter 5
    // has no asset at all.
    stage::LogCapture log;
    EXPECT_EQ(controller->GetChapterPath(2, 3), "") << "no scene named for episode 3";
    EXPECT_EQ(controller->GetChapterPath(5, 0), "") << "no case data";
    EXPECT_TRUE(log.Contains("CONTENT", "Chapter_5"));
}

TEST_F(ContentCatalogueTest, ConversationsDependingOnAChoiceGoToTheChosenVersionsFolder) {
    // The chosen version is stored under the global choices key followed by the prefix. Only
    // "trust_" gets a value, which leaves "call_" to show the default.
    Store().SetInt(Global("CHOICES_PREFS") + "trust_", 2);
    struct Case {
        std::vector<std::string> conversations;
        std::vector<std::string> prefixes;
        std::vector<std::string> expected;
    };
    // Prefixes pair with conversations by position. An empty or absent prefix leaves the name
    // alone, and a surplus prefix is ignored. Otherwise the name becomes prefix/version/name: "b"
    // with "trust_" and stored version 2 gives "trust_/2/b".
    const Case cases[] = {
        {{"a", "b"}, {}, {"a", "b"}},
        {{"a", "b"}, {"", "trust_"}, {"a", "trust_/2/b"}},
        {{"a", "b"}, {"call_", ""}, {"call_/1/a", "b"}},  // never chosen: version 1
        {{"a", "b", "c"}, {"trust_"}, {"trust_/2/a", "b", "c"}},
        {{"a"}, {"", "trust_"}, {"a"}},
    };
    stage::LogCapture quiet;
    for (const Case& c : cases) {
        EpisodeInfo info;
        info.SetConversations(c.conversations, c.prefixes);
        EXPECT_EQ(info.GetConversations(), c.expected);
    }
}

TEST_F(ContentCatalogueTest, BookDescriptionGrowsWithEachThresholdBelowTheReachedEpisode) {
    ChapterInfo chapter;
    chapter.SetBookDescription("Start.");
    chapter.SetBookFinalDescription({" One.", " Two.", " Three."});
    struct Case {
        std::vector<int> thresholds;
        int episode;
        std::string expected;
    };
    // A threshold counts only when it is strictly below the episode: with {0, 3}, episode 3 passes
    // just the 0 and adds " One.", while episode 4 passes both. Texts are appended in their own
    // order even when the thresholds are not sorted, as {5, 1} shows.
    const Case cases[] = {
        {{0, 3}, 3, "Start. One."},
        {{0, 3}, 4, "Start. One. Two."},
        {{0, 3}, 0, "Start."},
        {{}, 8, "Start."},
        {{5, 1}, 6, "Start. One. Two."},
        {{0, 1, 2, 3}, 8, "Start. One. Two. Three."},  // a threshold without a text is passed over
    };
    stage::LogCapture quiet;
    for (const Case& c : cases) EXPECT_EQ(chapter.GetChapterBookDescription(c.thresholds, c.episode), c.expected);
}

TEST_F(ContentCatalogueTest, WordsAreCapitalizedPieceByPiece) {
    struct Case {
        const char* word;
        const char* expected;
    };
    // The first letter of a piece is raised and the rest lowered, also for accented Latin and
    // Cyrillic letters, which take several bytes in UTF-8. Scripts without case pass unchanged.
    // Spaces are not kept exactly: a leading one is dropped and a double one becomes single, but a
    // trailing one stays.
    const Case cases[] = {
        {"old KEY", "Old Key"},
        {"старый КЛЮЧ", "Старый Ключ"},
        {"élève", "Élève"},
        {"ÉCHARPE rouge", "Écharpe Rouge"},
        {"a  b", "A B"},
        {" leading", "Leading"},
        {"trailing ", "Trailing "},
        {"", ""},
        {"鍵", "鍵"},
        {"열쇠 하나", "열쇠 하나"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordInfo::CaptilizeWord(c.word), c.expected) << c.word;
}

TEST_F(ContentCatalogueTest, WordInfoGivesEachLanguageItsOwnFieldAndEnglishOtherwise) {
    // The field suffixes do not all match the language names: DE reads word_ge and ZH reads
    // word_cn. The texts are stored in lower case, so the expected capitals show that the getter
    // also capitalizes.
    WriteAsset("Words/key", R"({"type": "WordInfo", "word_en": "old key", "word_ru": "старый ключ",
        "word_es": "llave vieja", "word_ja": "古い鍵", "word_ko": "낡은 열쇠", "word_pt": "chave velha",
        "word_it": "chiave vecchia", "word_ge": "alter schlüssel", "word_cn": "旧钥匙", "word_fr": "vieille clé"})");
    const auto word = stage::Resources::Load<WordInfo>("Words/key");
    ASSERT_NE(word, nullptr);
    struct Case {
        AvailableLanguages language;
        const char* expected;
    };
    const Case cases[] = {
        {AvailableLanguages::EN, "Old Key"},         {AvailableLanguages::RU, "Старый Ключ"},
        {AvailableLanguages::IT, "Chiave Vecchia"},  {AvailableLanguages::DE, "Alter Schlüssel"},
        {AvailableLanguages::PT, "Chave Velha"},     {AvailableLanguages::ES, "Llave Vieja"},
        {AvailableLanguages::JA, "古い鍵"},          {AvailableLanguages::ZH, "旧钥匙"},
        {AvailableLanguages::KO, "낡은 열쇠"},       {AvailableLanguages::FR, "Vieille Clé"},
        {static_cast<AvailableLanguages>(42), "Old Key"},
    };
    // The value 42 names no language and falls back to the English word.
    for (const Case& c : cases) EXPECT_EQ(word->GetWordForLanguage(c.language), c.expected);
}

TEST_F(ContentCatalogueTest, EpisodeDataReadsItsAuthoredFields) {
    WriteAsset("Ep", R"({"type": "EpisodeInfo", "Number": 3, "_gameType": "PAIRS", "Time": 150,
        "difficulty_3_wordsCount": 2, "difficulty_2_wordsCount": 3, "difficulty_1_wordsCount": 5,
        "ClueId": "Old Key", "ThereIsAMinigame": true, "PlacementsThatNeedToBeShown": ["Desk/Lamp"]})");
    const auto info = stage::Resources::Load<EpisodeInfo>("Ep");
    // A fatal assertion, since it leaves the test before the null pointer would be used below.
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->GetTime(), 150.f);
    EXPECT_EQ(info->GetEpisodeType(), GameType::PAIRS);
    EXPECT_EQ(info->GetWordsCountWithDiff(3), 2);
    EXPECT_EQ(info->GetWordsCountWithDiff(2), 3);
    // Only 3 and 2 have counts of their own; every other difficulty tried here, including 0 and
    // -1, takes the count of difficulty 1.
    for (int diff : {0, 1, 4, -1}) EXPECT_EQ(info->GetWordsCountWithDiff(diff), 5) << diff;
    EXPECT_TRUE(info->isThereAClue());
    // The asset has no tool field and no list of placements to be gone, so these getters show the
    // defaults: false and an empty list.
    EXPECT_FALSE(info->isThereATool());
    EXPECT_TRUE(info->IsThereAMinigame());
    EXPECT_EQ(info->GetPlacementsThatNeedToBeShown(), std::vector<std::string>{"Desk/Lamp"});
    EXPECT_TRUE(info->GetPlacementsThatNeedToBeGone().empty());
}

TEST_F(ContentCatalogueTest, ChapterClueAndPackageDataLoadUnderTheirFieldNames) {
    WriteAsset("Chapter", R"({"type": "ChapterInfo", "chapterName": "Rain", "maxEpisodesCount": 2,
        "chapterBluredImage": "rooms/rain_blur", "clueNames": ["Ticket"], "clueUnlockEpisodes": [1]})");
    WriteAsset("Clue", R"({"type": "ClueInfo", "clueName": "Ticket", "description": "Found.", "bookDescription": "Book."})");
    WriteAsset("Pack", R"({"type": "PackageInfo", "_packageName": "Two", "_packType": "PART_2",
        "_reachedChapterDefValue": 1, "_prefName": "two_", "_totalChaptersCount": 18, "_templatesPath": "T/C_"})");
    const auto chapter = stage::Resources::Load<ChapterInfo>("Chapter");
    const auto clue = stage::Resources::Load<ClueInfo>("Clue");
    const auto pack = stage::Resources::Load<PackageInfo>("Pack");
    ASSERT_TRUE(chapter && clue && pack);
    EXPECT_EQ(chapter->GetChapterName(), "Rain");
    EXPECT_EQ(chapter->GetMaxPlayableEpisodesCount(), 2);
    EXPECT_EQ(chapter->GetChapterBluredSprite().Path(), "rooms/rain_blur");
    EXPECT_EQ(chapter->GetClueUnlockEpisodes(), std::vector<int>{1});
    EXPECT_EQ(clue->GetClueDescription(), "Found.");
    EXPECT_EQ(clue->GetClueBookDescription(), "Book.");
    EXPECT_EQ(pack->GetPackageType(), PackageType::PART_2);
    EXPECT_EQ(pack->GetPrefPrefix(), "two_");
    EXPECT_EQ(pack->GetTotalChaptersCountInPackage(), 18);
    // The chapter number is appended directly to _templatesPath, so the authored value has to end
    // with its own separator, here "T/C_".
    EXPECT_EQ(pack->GetChapterPath(17, 3), "T/C_17");
}

TEST_F(ContentCatalogueTest, PackageRegistryStartsInPartOneAndFallsBackToIt) {
    EXPECT_EQ(controller->GetCurrentPackage(), part1);
    EXPECT_EQ(PackagesController::Instance.Get(), controller);
    EXPECT_TRUE(controller->GetObject()->IsSurviving());
    EXPECT_EQ(controller->GetPackageInfoForType(PackageType::CASES), cases);
    EXPECT_EQ(controller->GetPackageInfoForType(PackageType::CHRISTMAS), christmas);
    EXPECT_EQ(controller->GetPackageInfoForType(PackageType::PART_2), part2);
    // A type that matches no package gives part one, not null.
    EXPECT_EQ(controller->GetPackageInfoForType(static_cast<PackageType>(9)), part1);

    // Held through a Ref because the component is expected to be destroyed during the frame below:
    // the Ref then reads as null, where a raw pointer would dangle.
    const stage::Ref<PackagesController> duplicate(stage::Object::Create("Packages 2")->AddComponent<PackagesController>());
    StepFrames(1, 0.1f);
    EXPECT_EQ(PackagesController::Instance.Get(), controller);
    EXPECT_EQ(duplicate.Get(), nullptr) << "a duplicate destroys itself";
}

TEST_F(ContentCatalogueTest, DialogsHideOnlyWhatWasShowingAndBringItBack) {
    stage::Object* root = stage::Object::Create("Chapter_0");
    stage::Object* above = stage::Object::Create("Above", root);
    stage::Object* hidden = stage::Object::Create("Hidden", root);
    hidden->SetActive(false);
    auto* episode = root->AddComponent<Episode>();
    // Configure through the registry as content does.
    const auto* type = stage::TypeRegistry::Find("Episode");
    ASSERT_NE(type, nullptr);
    const auto* field = type->FindField("NeedToGoneWhenAnyDialogShows");
    ASSERT_NE(field, nullptr);
    // The field is reached through an untyped pointer, so this vector type must match the declared
    // type of the field exactly; the compiler cannot check it.
    auto& list = *static_cast<std::vector<stage::Ref<stage::Object>>*>(field->access(episode));
    list = {above->GetRef(), hidden->GetRef()};

    // Opening hides the listed objects that are active and remembers which ones it hid. The object
    // that was already inactive is not among them, so closing must not switch it on.
    episode->OnEnableDialog();
    EXPECT_FALSE(above->IsActiveSelf());
    EXPECT_FALSE(hidden->IsActiveSelf());
    episode->OnDisableDialog();
    EXPECT_TRUE(above->IsActiveSelf());
    EXPECT_FALSE(hidden->IsActiveSelf()) << "was hidden before the dialog";

    // Nested dialogs (a hint dialog, then the market over it): the inner closing keeps what the
    // outer one hid hidden, and the outer closing brings it back.
    episode->OnEnableDialog();
    // The second opening finds the object already hidden. It must not replace what the first
    // opening remembered, or the last closing would have nothing to bring back.
    episode->OnEnableDialog();
    EXPECT_FALSE(above->IsActiveSelf());
    episode->OnDisableDialog();
    EXPECT_FALSE(above->IsActiveSelf()) << "the outer dialog is still open";
    episode->OnDisableDialog();
    EXPECT_TRUE(above->IsActiveSelf()) << "nothing hidden by the first opening is lost";
    episode->OnDisableDialog();  // one closing too many changes nothing
    EXPECT_TRUE(above->IsActiveSelf());
}

}  // namespace
}  // namespace hog
