/*
 * Drives the conversation system and its panel through conversations built in code, written to a
 * temporary folder or taken from the installed assets. SetUp makes the camera, system and panel; a
 * test then starts a conversation directly, by path or through an episode's list, and Press moves
 * it on with mouse input spread over frames. A press completes a line still being typed, a further
 * one goes to the next line, and past the last line the panel slides out before the completion
 * runs. The flag isConversationShows is shared by all of this, and TearDown clears it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/backend/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/flow/Episode.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/IMenuConversations.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/IEpisodeTimer.h"
#include "game/menus/IEpisodeWordsPanel.h"
#include "game/story/CharactersInfo.h"
#include "game/story/Conversation.h"
#include "game/story/DialogSystemController.h"
#include "game/story/GraphicConversation.h"
#include "game/story/NumberTextUiPanelAdjuster.h"
#include "game/story/TextRevealExtensions.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

// The conversation system and the game's own conversation panel, with the game's portraits,
// characters and fonts; conversations are written to a temporary resources folder under the
// test package's paths. Presses go through the input queue.
class StoryTest : public testing::GameFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    // Input and pointer state are cleared and the sprite library emptied before anything is
    // loaded, so nothing from an earlier test reaches this one. The two frames at the end let the
    // components start before a test uses them.
    void SetUp() override {
        GameFixture::SetUp();
        stage::Screen::Reset();
        stage::Input::Reset();
        stage::Input::Install();
        stage::PointerDispatch::Reset();
        stage::SpriteLibrary::Reset();
        stage::Resources::SetRoots({_folder / "resources", stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        MakePackagesController();
        stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
        camera = stage::Object::Create("Main Camera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<stage::Camera>()->SetMain(true);
        system = stage::Object::Create("DialogSystemController")->AddComponent<DialogSystemController>();
        stage::Object* panelObject = stage::Resources::Instantiate("Story/ConversationPanel");
        ASSERT_TRUE(panelObject);
        panel = panelObject->GetComponent<GraphicConversation>();
        ASSERT_TRUE(panel);
        StepFrames(2, FRAME);
    }
    // The flag and the reveal state are static, so they would carry over to the next test. The
    // base fixture is taken down last, after the parts that SetUp put on top of it.
    void TearDown() override {
        DialogSystemController::isConversationShows = false;
        TextRevealExtensions::Reset();
        stage::SpriteLibrary::Reset();
        stage::Input::Uninstall();
        stage::Input::Reset();
        GameFixture::TearDown();
    }

    static std::shared_ptr<stage::Sprite> Portrait(const std::string& name) { return stage::Resources::Load<stage::Sprite>(name); }

    // Nora and Felix on the left, Harrow on the right.
    static std::shared_ptr<Conversation> ThreePeople(std::vector<std::string> order, std::vector<std::string> lines) {
        auto c = std::make_shared<Conversation>();
        c->SetConversationId("three");
        c->SetAppearingMoment(AppearingMoment::MAIN_MENU);
        // The three lists run in parallel: entry i of each describes the same person. Two people
        // share the left side, and their order here decides who starts in front: Nora, with Felix
        // behind her.
        c->SetCharacters({"nora", "felix", "harrow"},
                         {ConversationSide::LEFT, ConversationSide::LEFT, ConversationSide::RIGHT},
                         {Portrait("portrait_nora"), Portrait("portrait_felix"), Portrait("portrait_harrow")});
        c->SetOrder(std::move(order));
        c->SetTexts(std::move(lines));
        return c;
    }

    // A press on the panel once it has slid into view, as a player would make it.
    void Press() {
        // A moving panel is not yet where the press should land, so the slide is waited for, at
        // most 60 frames or one second. Down and up are sent in separate frames, so one call takes
        // at least two frames of game time, in which typing goes on.
        for (int i = 0; i < 60 && panel->GetAdjuster()->IsSliding(); ++i) stage::FrameLoop::Step(FRAME);
        const stage::Vec2 at = stage::Camera::Main()->WorldToScreen(panel->GetTransform().GetPosition()).XY();
        stage::InputQueue::PushMouseDown(at);
        stage::FrameLoop::Step(FRAME);
        stage::InputQueue::PushMouseUp(at);
        stage::FrameLoop::Step(FRAME);
    }
    // Gives a fixed word for an empty slot, so a missing portrait shows up as a failed comparison
    // and not as a null access.
    static std::string SpriteOf(stage::SpriteRenderer* slot) {
        return slot && slot->GetSprite() ? slot->GetSprite()->GetName() : "<none>";
    }

    void WriteConversation(const std::string& language, const std::string& rest, const std::string& members) {
        // For language 'en' and rest 'Chapter_1/Second' the file is
        // resources/languages/en/Test/Conversations/Chapter_1/Second.asset.json. The members text
        // is pasted inside the braces after the type, so it has to be valid JSON members without a
        // trailing comma.
        const std::filesystem::path file = _folder / ("resources/languages/" + language + "/Test/Conversations/" + rest + ".asset.json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{\"type\": \"Conversation\", " << members << "}";
    }
    // An episode object in the scene with this conversation list.
    Episode* MakeEpisode(std::vector<std::string> ids, std::vector<std::string> prefixes = {}) {
        auto info = std::make_shared<EpisodeInfo>();
        info->SetConversations(std::move(ids), std::move(prefixes));
        auto* episode = stage::Object::Create("Chapter")->AddComponent<Episode>();
        episode->SetEpisodeInfo(info);
        return episode;
    }

    stage::Object* camera = nullptr;
    DialogSystemController* system = nullptr;
    GraphicConversation* panel = nullptr;
};

TEST_F(StoryTest, TheSpeakerIsWhiteTheOthersGreyAndTheLeftSpeakerStepsToTheFront) {
    // Lines long enough to be still typing when the first press comes.
    const std::string one = "One line that takes a good while to type out on the panel.";
    // Harrow, Nora and Felix speak in turn, which covers a right speaker, the left one already in
    // front and the left one at the back.
    auto c = ThreePeople({"harrow", "nora", "felix"}, {one, one + " Two.", one + " Three."});
    system->SetGraphicConversation(panel, c, c);
    ASSERT_TRUE(DialogSystemController::isConversationShows);
    const stage::Color grey = panel->GetDisabledColor();
    EXPECT_NEAR(grey.r, 162.0f / 255, 1e-4);
    {
        // Harrow speaks on the right: both left portraits are grey, his name on the right.
        EXPECT_EQ(panel->GetRightSlot()->GetColor(), stage::Color::White());
        EXPECT_EQ(panel->GetLeftFrontSlot()->GetColor(), grey);
        EXPECT_EQ(panel->GetLeftBackSlot()->GetColor(), grey);
        EXPECT_EQ(panel->GetRightNameLabel()->GetText(), "Inspector Harrow");
        EXPECT_EQ(SpriteOf(panel->GetLeftFrontSlot()), "portrait_nora");
        EXPECT_EQ(SpriteOf(panel->GetLeftBackSlot()), "portrait_felix");
    }
    Press();  // completes the line
    // The index stays at 0: the first press finished the typing and did not move on.
    EXPECT_EQ(system->GetCurrIndex(), 0);
    EXPECT_EQ(panel->GetLineLabel()->GetText(), one);
    Press();  // goes on: Nora, in front already
    EXPECT_EQ(system->GetCurrIndex(), 1);
    {
        EXPECT_EQ(panel->GetLeftFrontSlot()->GetColor(), stage::Color::White());
        EXPECT_EQ(panel->GetRightSlot()->GetColor(), grey);
        EXPECT_EQ(SpriteOf(panel->GetLeftFrontSlot()), "portrait_nora");
        EXPECT_EQ(panel->GetLeftNameLabel()->GetText(), "Nora");
    }
    Press();
    Press();  // Felix speaks from the back: the two on the left swap
    EXPECT_EQ(system->GetCurrIndex(), 2);
    EXPECT_EQ(SpriteOf(panel->GetLeftFrontSlot()), "portrait_felix");
    EXPECT_EQ(SpriteOf(panel->GetLeftBackSlot()), "portrait_nora");
    EXPECT_EQ(panel->GetLeftFrontSlot()->GetColor(), stage::Color::White());
    EXPECT_EQ(panel->GetLeftBackSlot()->GetColor(), grey);
    EXPECT_EQ(panel->GetLeftNameLabel()->GetText(), "Felix");
}

TEST_F(StoryTest, ThePaceFollowsTheVoiceClip) {
    struct Case {
        float clipSeconds;  // < 0: no clip
        float delay;
    };
    // The delay is the clip length divided by the number of letters: 4.5 s over 90 letters gives
    // 0.05 s. A clip of no length and a missing clip both fall back to 0.03 s, since 0 / 90 would
    // leave no delay at all.
    const Case cases[] = {{4.5f, 0.05f}, {0, 0.03f}, {-1, 0.03f}};
    const std::string line(90, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipSeconds);
        std::shared_ptr<stage::AudioClip> clip;
        if (c.clipSeconds >= 0) {
            clip = stage::AudioClip::FromSamples("line", 100, 1, std::vector<float>(size_t(c.clipSeconds * 100), 0.0f));
        }
        panel->GetObject()->SetActive(true);
        panel->UpdateInfo("Nora", line, clip, Portrait("portrait_nora"), ConversationSide::LEFT);
        EXPECT_NEAR(panel->GetLetterDelay(), c.delay, 1e-5);
        // The whole line is out after its 89 steps, and no sooner than 88.
        int frames = 0;
        while (panel->IsAnimationPlaying() && frames < 1000) {
            // Each step lasts exactly one letter delay, so the frame count follows the letter
            // count. The range from 88 to 91 leaves room for float rounding, and the cap of 1000
            // ends the loop if typing does not finish.
            stage::FrameLoop::Step(c.delay);
            ++frames;
        }
        EXPECT_GE(frames, 88);
        EXPECT_LE(frames, 91);
        EXPECT_EQ(panel->GetLineLabel()->GetText(), line);
    }
}

TEST_F(StoryTest, NamesComeInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* nora;
        const char* harrow;
    };
    const Case cases[] = {{"EN", "Nora", "Inspector Harrow"}, {"DE", "Nora", "Inspektor Harrow"},
                          {"ZH", "诺拉", "哈罗警督"}, {"RU", "Нора", "Инспектор Хэрроу"}, {"XX", "Nora", "Inspector Harrow"}};
    for (const Case& c : cases) {
        GamePreferences::Set(PrefKeys::LANGUAGE, c.language);
        auto conversation = ThreePeople({"nora", "harrow"}, {"a", "b"});
        const auto& names = conversation->GetLocalizedNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], c.nora) << c.language;
        EXPECT_EQ(names[1], c.harrow) << c.language;
    }
    // A speaker without a character asset has no name, and neither has anyone after.
    stage::LogCapture quiet;
    auto unknown = ThreePeople({"nora", "stranger", "harrow"}, {"a", "b", "c"});
    // The list keeps one entry per speaker: Nora is resolved, the stranger stops the lookup, and
    // Harrow stays blank although he has an asset.
    EXPECT_EQ(unknown->GetLocalizedNames(), (std::vector<std::string>{"Nora", "", ""}));
}

TEST_F(StoryTest, AChoiceIsStoredAndPicksTheBranchFolderAndTheVoiceSet) {
    EpisodeInfo info;
    info.SetConversations({"Intro", "Room_Twelve"}, {"", "choice_courier"});
    EXPECT_EQ(DialogSystemController::GetChoice("choice_courier"), 1) << "no choice reads as the first";
    // With a prefix the id turns into prefix/choice/id, so Room_Twelve becomes
    // choice_courier/1/Room_Twelve; Intro has a blank prefix and stays as it is.
    EXPECT_EQ(info.GetConversations(), (std::vector<std::string>{"Intro", "choice_courier/1/Room_Twelve"}));
    DialogSystemController::SetChoice("choice_courier", 2);
    // The choice is stored under the word CHOICES_PREFS directly followed by the choice's name,
    // with no separator between them.
    EXPECT_EQ(Store().GetInt(Global("CHOICES_PREFSchoice_courier"), 0), 2);
    // The same info object gives the new path, so the choice is read at each call and not kept
    // from the first.
    EXPECT_EQ(info.GetConversations(), (std::vector<std::string>{"Intro", "choice_courier/2/Room_Twelve"}));
    // A voice that depends on the choice asks for the set of the chosen version.
    Conversation voiced;
    voiced.SetIdentity("languages/en/Test/Room_Twelve", "Room_Twelve");
    voiced.SetChoicePathPrefix("choice_courier");
    EXPECT_EQ(voiced.GetVoiceSetName(), "2_Room_Twelve");
    EXPECT_TRUE(voiced.GetAudios().empty()) << "no downloaded voices exist";
}

TEST_F(StoryTest, TheChoiceDialogAfterTheLastLineStoresTheVersionThenTheConversationEnds) {
    const std::string members =
        "\"conversationId\": \"courier\", \"appearingMoment\": \"MAIN_MENU\", \"characters\": [\"nora\"], "
        "\"sides\": [\"LEFT\"], \"sprites\": [\"portrait_nora\"], \"order\": [\"nora\"], \"text\": [\"What now?\"], "
        "\"_choicesPrefixes\": [\"choice_test\"]";
    const std::filesystem::path file = _folder / "resources/languages/en/Test/Choice.asset.json";
    std::filesystem::create_directories(file.parent_path());
    // The type ChoiceConversation and the name in _choicesPrefixes are what bring up the question
    // after the last line and decide where the answer is stored.
    std::ofstream(file) << "{\"type\": \"ChoiceConversation\", " << members << "}";
    int completed = 0;
    system->ShowConversationWithId("languages/en/Test/Choice", "languages/en/Test/Choice", [&] { ++completed; }, panel);
    // Two presses pass the one line whether or not it is still being typed at the first.
    Press();
    Press();
    // The lines make way for the question.
    ASSERT_TRUE(panel->GetChoiceDialog()->IsActiveInHierarchy());
    Press();  // a press on the panel does not answer it
    EXPECT_TRUE(panel->GetChoiceDialog()->IsActiveInHierarchy());
    EXPECT_EQ(completed, 0);
    // The second button: "Arrest him".
    stage::Object* second = stage::World::FindByPath("ConversationPanel/ChoiceDialog/SecondChoice");
    ASSERT_TRUE(second);
    // The button is pressed at its own place on screen and through the input queue, so the pointer
    // handling between mouse and button is tested too.
    const stage::Vec2 at = stage::Camera::Main()->WorldToScreen(second->GetTransform().GetPosition()).XY();
    stage::InputQueue::PushMouseDown(at);
    stage::FrameLoop::Step(FRAME);
    stage::InputQueue::PushMouseUp(at);
    stage::FrameLoop::Step(FRAME);
    EXPECT_EQ(DialogSystemController::GetChoice("choice_test"), 2);
    EXPECT_FALSE(panel->GetChoiceDialog()->IsActiveInHierarchy());
    StepFrames(40, FRAME);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_FALSE(panel->GetObject()->IsActiveInHierarchy());
}

TEST_F(StoryTest, AMissingConversationStillRunsTheCompletionAndLeavesNoPanel) {
    stage::LogCapture quiet;
    int completed = 0;
    system->ShowConversationWithId("languages/en/Test/Nowhere", "languages/ru/Test/Nowhere", [&] { ++completed; }, panel);
    // No frame has passed, so the completion runs inside the call. Whoever waits for it goes on
    // even though nothing was shown.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    EXPECT_FALSE(panel->GetObject()->IsActiveInHierarchy());
    // In an episode list a missing id is passed over for the next one of the moment.
    WriteConversation("en", "Chapter_1/Second", "\"conversationId\": \"second\", \"appearingMoment\": \"EPISODE_START\", "
                                                "\"characters\": [\"nora\"], \"sides\": [\"LEFT\"], \"order\": [\"nora\"], \"text\": [\"Here.\"]");
    // The number picks the folder Chapter_1 in which the episode's ids are looked up, so it is set
    // before LoadConversations.
    ProgressManager::SetLastPlayedChapterNumber(1);
    MakeEpisode({"Missing", "Second"});
    // The system finds the episode in the scene, so MakeEpisode has to come first; the list is
    // then loaded before the moment is announced.
    system->LoadConversations();
    system->OnEpisodeStart();
    ASSERT_TRUE(system->NeedToShowConversation());
    EXPECT_EQ(system->GetCurrConversation()->GetConversationId(), "second");
    EXPECT_NE(panel->GetLineLabel()->GetText().find("Here."), std::string::npos) << "the English line stands in for the missing twin";
    // A moment with nothing due shows nothing.
    system->OnEpisodeEnd();
    EXPECT_FALSE(system->NeedToShowConversation());
}

TEST_F(StoryTest, AFirstTimeConversationIsShownOnceExceptInChapterZero) {
    // Both chapters store the shown key, but after the restart chapter 3 stays quiet while chapter
    // 0 shows its opening again.
    for (int chapter : {0, 3}) {
        SCOPED_TRACE(chapter);
        WriteConversation("en", "Chapter_" + std::to_string(chapter) + "/Opening",
                          "\"conversationId\": \"opening_" + std::to_string(chapter) +
                              "\", \"appearingMoment\": \"CHAPTER_FIRST_TIME\", \"characters\": [\"nora\"], "
                              "\"sides\": [\"LEFT\"], \"order\": [\"nora\"], \"text\": [\"Hello.\"]");
        ProgressManager::SetLastPlayedChapterNumber(chapter);
        Episode* episode = MakeEpisode({"Opening"});
        system->LoadConversations();
        system->OnChapterShowsFirstTime();
        ASSERT_TRUE(system->NeedToShowConversation());
        Press();
        Press();
        StepFrames(40, FRAME);
        EXPECT_FALSE(DialogSystemController::isConversationShows);
        // The key is the conversation's id, which is why the chapter number is part of it: the two
        // passes must not share a key.
        EXPECT_TRUE(Store().HasKey("opening_" + std::to_string(chapter)));

        // A restart: the store is opened again and a new conversation system made.
        GamePreferences::Close();
        GamePreferences::Open(_folder / GamePreferences::FILE_NAME);
        // The old system goes first and gets a frame to leave, and the member is then pointed at
        // the new one, which the rest of the loop uses.
        stage::World::Destroy(system->GetObject());
        stage::FrameLoop::Step(FRAME);
        system = stage::Object::Create("DialogSystemController")->AddComponent<DialogSystemController>();
        stage::FrameLoop::Step(FRAME);
        system->LoadConversations();
        system->OnChapterShowsFirstTime();
        EXPECT_EQ(system->NeedToShowConversation(), chapter == 0);
        // Chapter 0 still has its conversation open here; it is played to the end so the next pass
        // starts without one.
        if (system->NeedToShowConversation()) {
            Press();
            Press();
            StepFrames(40, FRAME);
        }
        stage::World::Destroy(episode->GetObject());
        stage::FrameLoop::Step(FRAME);
    }
}

TEST_F(StoryTest, TimeOnALineNamesItsAttentionEvent) {
    struct Case {
        float seconds;
        const char* name;
    };
    // The values sit at the edges: 2 s already counts as short and 20 s as very long, so these two
    // bounds belong to the longer class, while 1.9 and 19.99 s still fall in the class before.
    const Case cases[] = {{1.9f, "story_very_short_attention"}, {2, "story_short_attention"},
                          {4.99f, "story_short_attention"}, {9.99f, "story_medium_attention"},
                          {19.99f, "story_long_attention"}, {20, "story_very_long_attention"}};
    for (const Case& c : cases) EXPECT_STREQ(DialogSystemController::AttentionEventName(c.seconds), c.name) << c.seconds;
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(StoryTest, TheBackdropCoversTheViewAndThePanelSitsOnTheBottomEdge) {
    auto c = ThreePeople({"nora"}, {"Hello."});
    c->SetBackgroundFlags(true, true);
    system->SetGraphicConversation(panel, c, c);
    StepFrames(40, FRAME);
    stage::Object* backdrop = stage::World::FindByPath("ConversationPanel/Backdrop");
    ASSERT_TRUE(backdrop && backdrop->IsActiveInHierarchy());
    const stage::Bounds b = backdrop->GetComponent<stage::SpriteRenderer>()->GetBounds();
    // The 16:9 view of half-height 5 around the camera.
    EXPECT_LE(b.Min().x, -8.9f);
    // At 16:9 the half width is 5 * 16 / 9, about 8.89, so 8.9 asks the backdrop to reach slightly
    // past the edge of the view.
    EXPECT_GE(b.Max().x, 8.9f);
    EXPECT_LE(b.Min().y, -5.0f);
    EXPECT_GE(b.Max().y, 5.0f);
    const stage::Bounds p = panel->GetObject()->GetComponent<stage::SpriteRenderer>()->GetBounds();
    EXPECT_NEAR(p.Min().y, -5.0f, 0.01f);
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

// The episode's countdown and words panel as the conversation system sees them.
class FakeEpisode : public stage::Component, public IEpisodeTimer, public IEpisodeWordsPanel {
public:
    bool GetTimerRunningState() const override { return running; }
    void PauseTimer() override { running = false; }
    void ContinueTimer() override { running = true; }
    bool IsWordPanelVisible() const override { return wordsShown; }
    // The argument asks for hiding, so true makes the panel invisible and wordsShown takes the
    // opposite value.
    void HideBottomWordsPanel(bool active) override { wordsShown = !active; }
    // The starting values are the reverse of what the test looks for: a running countdown that has
    // to stop, and hidden words that some moments have to bring up.
    bool running = true;
    bool wordsShown = false;
};

TEST_F(StoryTest, EachMomentEndsAsItShouldAndOnlyTheFirstOfAMomentShows) {
    struct Case {
        AppearingMoment value;
        const char* moment;
        bool timerRunsAfter;
        bool wordsShownAfter;
    };
    // The last two columns are the countdown and words panel after the end. The minigame moments
    // leave the countdown stopped and the words hidden, the two opening moments bring both back,
    // and the remaining ones restart the countdown alone.
    const Case cases[] = {{AppearingMoment::EPISODE_START, "EPISODE_START", true, true},
                          {AppearingMoment::CHAPTER_FIRST_TIME, "CHAPTER_FIRST_TIME", true, true},
                          {AppearingMoment::MINIGAME_START, "MINIGAME_START", false, false},
                          {AppearingMoment::MINIGAME_END, "MINIGAME_END", false, false},
                          {AppearingMoment::EPISODE_END, "EPISODE_END", true, false},
                          {AppearingMoment::BEFORE_CLUE_DIALOG, "BEFORE_CLUE_DIALOG", true, false}};
    ProgressManager::SetLastPlayedChapterNumber(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const std::string moment = c.moment;
        // Two conversations of the same moment are listed, so that the check on the id shows that
        // the first in the list wins.
        WriteConversation("en", "Chapter_1/First_" + moment, "\"conversationId\": \"first_" + moment +
                              "\", \"appearingMoment\": \"" + moment + "\", \"characters\": [\"nora\"], "
                              "\"sides\": [\"LEFT\"], \"order\": [\"nora\"], \"text\": [\"First.\"]");
        WriteConversation("en", "Chapter_1/Second_" + moment, "\"conversationId\": \"second_" + moment +
                              "\", \"appearingMoment\": \"" + moment + "\", \"characters\": [\"nora\"], "
                              "\"sides\": [\"LEFT\"], \"order\": [\"nora\"], \"text\": [\"Second.\"]");
        Episode* episode = MakeEpisode({"First_" + moment, "Second_" + moment});
        auto* fake = episode->GetObject()->AddComponent<FakeEpisode>();
        system->LoadConversations();
        system->CheckConversationTypeAvailability(c.value);
        ASSERT_TRUE(system->NeedToShowConversation());
        EXPECT_EQ(system->GetCurrConversation()->GetConversationId(), "first_" + moment);
        EXPECT_FALSE(fake->running) << "the countdown waits while a conversation shows";
        int completed = 0;
        system->SetOnCompletedAction([&] { ++completed; });
        // The short line is typed out by the time the panel is in: one press goes on, and past
        // the last line the panel leaves.
        Press();
        EXPECT_EQ(completed, 0) << "the completion waits for the panel to leave";
        StepFrames(40, FRAME);
        // One call even though a second conversation of the moment is in the list: it does not
        // follow on its own.
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(fake->running, c.timerRunsAfter);
        EXPECT_EQ(fake->wordsShown, c.wordsShownAfter);
        stage::World::Destroy(episode->GetObject());
        // The episode is removed with its fake, so the next moment finds its own list and
        // countdown in the scene.
        stage::FrameLoop::Step(FRAME);
    }
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(StoryTest, ThePackagesScreenShowsItsMenuConversationOnItsOwnPanel) {
    GamePreferences::Set(PrefKeys::LANGUAGE, "RU");
    IMenuConversations* menu = stage::World::FindObjectOfType<IMenuConversations>();
    ASSERT_TRUE(menu);
    int completed = 0;
    // No conversation is shown for this path, so the call gives false and the callback is not run.
    // The count of 1 at the end, after both calls, confirms that.
    EXPECT_FALSE(menu->ShowMenuConversation("languages/en/Part1/MenuConversations/Chapter_0_episode_1",
                                            "languages/ru/Part1/MenuConversations/Chapter_0_episode_1", panel->GetObject(),
                                            [&] { ++completed; }));
    EXPECT_FALSE(DialogSystemController::isConversationShows);
    ASSERT_TRUE(menu->ShowMenuConversation("languages/en/Part1/MenuConversations/Chapter_1_episode_5",
                                           "languages/ru/Part1/MenuConversations/Chapter_1_episode_5", panel->GetObject(),
                                           [&] { ++completed; }));
    EXPECT_TRUE(panel->GetObject()->IsActiveInHierarchy());
    // The press completes the line being typed, so the whole text can be compared.
    Press();
    EXPECT_EQ(panel->GetLineLabel()->GetText(), "След ведёт в «Гранд Меридиан». Сегодня ночью поговорим с ночным портье.");
    EXPECT_EQ(panel->GetLeftNameLabel()->GetText(), "Нора");
    // Presses until the conversation is over, at most six times so a stuck one ends in a failed
    // check.
    for (int i = 0; i < 6 && DialogSystemController::isConversationShows; ++i) Press();
    StepFrames(40, FRAME);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(panel->GetObject()->IsActiveInHierarchy());
}

}  // namespace
}  // namespace hog

namespace hog {
namespace {

TEST_F(StoryTest, EveryInstalledConversationSpeaksEachLineInItsOwnClip) {
    for (const char* path : {"languages/en/Part1/Conversations/Chapter_0/Basement_Wakeup",
                             "languages/en/Part1/Conversations/Chapter_1/Agency_Letter",
                             "languages/en/Part1/Conversations/Chapter_3/choice_courier/2/Room_Twelve",
                             "languages/en/Part1/MenuConversations/Chapter_1_episode_5"}) {
        SCOPED_TRACE(path);
        const auto conversation = stage::Resources::Load<Conversation>(path);
        ASSERT_TRUE(conversation);
        const auto clips = conversation->GetAudios();
        // One clip for each line; the assertion ends the test on a mismatch before the clips are
        // gone through.
        ASSERT_EQ(clips.size(), conversation->GetTexts().size());
        for (const auto& clip : clips) {
            ASSERT_TRUE(clip);
            // The lower bound of 0.8 s rules out empty or nearly empty clips.
            EXPECT_GT(clip->Length(), 0.8f);
        }
    }
}

}  // namespace
}  // namespace hog
