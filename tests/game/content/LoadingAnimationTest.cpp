/*
 * Checks the loading screen: its bar, label, background, camera hold, download view and words.
 * Each test instantiates the real template, activates it for a scene, sets a target and steps
 * frames by hand, so the expected fill follows from the frame count at three bars a second. The
 * screen is a singleton that survives scene loads, so a test that needs several destroys each one
 * and steps a frame before making the next. Two small fakes stand in for the content loader and
 * its warnings, and the screen picks them up from the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/backend/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/IDownloadProgress.h"
#include "game/content/IDownloadWarnings.h"
#include "game/content/LoadingAnimation.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/support/GameFixture.h"

namespace hog {
namespace {

// The content loader as the screen sees it: a request's mode and its download progress.
class FakeDownload : public stage::Component, public IDownloadProgress {
public:
    // Both answers come straight from the public fields below, which a test changes between frames
    // to play out a download.
    bool DownloadingInBackgroundMode() const override { return background; }
    float GetDownloadedPercent() const override { return percent; }
    bool background = false;
    // A fraction from 0 to 1, not a number of percent: 0.6 shows as "60%".
    float percent = 0;
};

// The download test puts this on the same object as FakeDownload and flips the field to raise and
// clear a warning.
class FakeWarnings : public stage::Component, public IDownloadWarnings {
public:
    bool ThereIsAnError() const override { return error; }
    bool error = false;
};

// The game's own loading screen template and packages, with the pipeline's pictures and fonts.
class LoadingAnimationTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources"});
        // Cleared after the roots change, so that pictures and fonts cached under an earlier
        // test's roots are not used here.
        stage::SpriteLibrary::Reset();
        stage::FontLibrary::Reset();
        // The packages are registered before the progress and flow components are created, so a
        // current package and chapter exist by the time a screen asks for its background.
        auto* registry = stage::Object::Create("Packages")->AddComponent<PackagesController>();
        registry->SetPackages(stage::Resources::Load<PackageInfo>("Packages/Part1Package"),
                              stage::Resources::Load<PackageInfo>("Packages/Part2Package"),
                              stage::Resources::Load<PackageInfo>("Packages/ChristmasPackage"),
                              stage::Resources::Load<PackageInfo>("Packages/CasesPackage"));
        stage::Object::Create("Progress")->AddComponent<ProgressManager>();
        flow = stage::Object::Create("Flow")->AddComponent<LevelLoaderManager>();
    }
    void TearDown() override {
        GameFixture::TearDown();
        stage::SpriteLibrary::Reset();
        stage::FontLibrary::Reset();
    }

    // Gives null when the template is missing or lacks the component. The expectation inside does
    // not stop the test, so a caller that wants a clean stop asserts on the result itself.
    LoadingAnimation* MakeScreen() {
        stage::Object* root = stage::Resources::Instantiate("Loading/LoadingScreen");
        EXPECT_NE(root, nullptr);
        return root ? root->GetComponent<LoadingAnimation>() : nullptr;
    }
    // Paths are relative to LoadingGraphic, the child that holds the visible parts, and not to the
    // screen's root object.
    static stage::Object* Part(LoadingAnimation* screen, const std::string& path) {
        return screen->GetObject()->FindChild("LoadingGraphic/" + path);
    }
    // A part that does not exist counts as not shown, so an expected false also passes if the path
    // is misspelt.
    static bool Shows(LoadingAnimation* screen, const std::string& path) {
        const stage::Object* o = Part(screen, path);
        return o && o->IsActiveInHierarchy();
    }
    // Takes the name of either panel, LoadingPanel or DownloadingPanel, as each has a Fill of its
    // own. The part must exist, because the result is used without a check.
    static stage::UiImage* Bar(LoadingAnimation* screen, const std::string& panel) {
        return Part(screen, "LoadingCanvas/" + panel + "/Fill")->GetComponent<stage::UiImage>();
    }
    // Reads the text whether or not the part is active, which lets the language test check words
    // that are not on screen.
    static std::string Label(LoadingAnimation* screen, const std::string& path) {
        return Part(screen, "LoadingCanvas/" + path)->GetComponent<stage::Text>()->GetText();
    }
    // An empty name means that the renderer has no sprite.
    static std::string BackgroundName(LoadingAnimation* screen) {
        auto sprite = Part(screen, "LoadingCanvas/Background")->GetComponent<stage::SpriteRenderer>()->GetSprite();
        return sprite ? sprite->GetName() : "";
    }
    static stage::Camera* MakeMainCamera(stage::Vec3 position) {
        stage::Object* o = stage::Object::Create("Main Camera");
        o->GetTransform().SetPosition(position);
        auto* camera = o->AddComponent<stage::Camera>();
        camera->SetMain(true);
        return camera;
    }

    static constexpr float FRAME_60 = 1.0f / 60;
    // Owned by the world through its object, so it is not deleted here.
    LevelLoaderManager* flow = nullptr;
};

// The step is three times the frame time, and the final step is cut so that the bar lands on the
// target. At 60 frames a second that is 0.05 a frame: 0 to 0.9 takes 18 frames, and 0.9 down to
// 0.4 takes 10.
TEST_F(LoadingAnimationTest, TheBarCreepsTowardItsTargetAtThreeBarsASecond) {
    struct Case {
        float frame;
        float from;
        float target;
        int frames;  // until the bar stands at the target
        const char* label;
    };
    const Case cases[] = {
        {1.0f / 60, 0, 0.9f, 18, "90%"},   // 0.05 a frame
        {1.0f / 30, 0, 0.9f, 9, "90%"},    // 0.1 a frame
        {0.1f, 0, 1, 4, "100%"},           // 0.3 a frame, the last step shorter
        {1.0f / 60, 0.9f, 1, 2, "100%"},   // the last tenth after the load is done
        {1.0f / 60, 0.9f, 0.4f, 10, "40%"},  // a lower target brings the bar down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " from " + std::to_string(c.from) + " at " + std::to_string(c.frame));
        LoadingAnimation* screen = MakeScreen();
        ASSERT_NE(screen, nullptr);
        screen->ActivateLoadingScene("GamePlay");
        stage::UiImage* bar = Bar(screen, "LoadingPanel");
        EXPECT_EQ(bar->GetFillAmount(), 0);
        EXPECT_EQ(Label(screen, "LoadingPanel/Percent"), "0%");
        // The starting fill is reached by driving the bar there. The rows that need this run at 60
        // frames a second, where 60 frames could cover three whole bars.
        if (c.from > 0) {
            screen->SetFillPercent(c.from);
            StepFrames(60, c.frame);
            // Compared exactly on purpose: the bar has to stop on the target value itself and not
            // merely close to it.
            ASSERT_EQ(bar->GetFillAmount(), c.from);
        }
        screen->SetFillPercent(c.target);
        // Stops one frame short to pin the count from below. In the row with 0.1 second frames the
        // bar goes 0.3, 0.6, 0.9, and the fourth step adds just the missing 0.1.
        StepFrames(c.frames - 1, c.frame);
        EXPECT_NE(bar->GetFillAmount(), c.target) << "one frame early";
        StepFrames(1, c.frame);
        EXPECT_EQ(bar->GetFillAmount(), c.target);
        EXPECT_EQ(Label(screen, "LoadingPanel/Percent"), c.label);
        StepFrames(3, c.frame);
        EXPECT_EQ(bar->GetFillAmount(), c.target) << "and stays there";
        // The next row makes a new screen, which would remove itself as a duplicate if this one
        // were still alive. The extra frame lets the destruction take effect.
        stage::World::Destroy(screen->GetObject());
        StepFrames(1, c.frame);
    }
}

TEST_F(LoadingAnimationTest, TheLabelIsTheFillTruncatedAndBadTargetsAreHeldInRange) {
    LoadingAnimation* screen = MakeScreen();
    screen->ActivateLoadingScene("GamePlay");
    {
        // Seven frames at 60 fps toward 0.9: 0.35 on the way.
        screen->SetFillPercent(0.9f);
        // Seven steps of 0.05 give 0.35.
        StepFrames(7, FRAME_60);
        EXPECT_EQ(Label(screen, "LoadingPanel/Percent"), "35%");
    }
    struct Case {
        float target;
        float fill;
        const char* label;
    };
    // The rows share one screen and run in order. The NaN row expects 0 because the row before it
    // left the target at 0, so moving it would change its expected values. 0.456 and 0.999 show
    // that the label cuts and does not round: 45.6 becomes 45, and 99.9 stays 99.
    const Case cases[] = {
        {0.456f, 0.456f, "45%"},
        {0.999f, 0.999f, "99%"},
        {1.7f, 1, "100%"},
        {-0.5f, 0, "0%"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "0%"},  // ignored: the last target stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        screen->SetFillPercent(c.target);
        // Sixty frames can cover the bar three times over, so a row reaches its target wherever
        // the last one ended.
        StepFrames(60, FRAME_60);
        EXPECT_FLOAT_EQ(screen->GetTargetPercent(), c.fill);
        EXPECT_FLOAT_EQ(Bar(screen, "LoadingPanel")->GetFillAmount(), c.fill);
        EXPECT_EQ(Label(screen, "LoadingPanel/Percent"), c.label);
    }
    // Hidden, the bar stands still.
    screen->DisableLoadingScene();
    EXPECT_FALSE(screen->IsShown());
    screen->SetFillPercent(1);
    // Ten frames would bring a moving bar to 0.5, so a fill still at 0 shows that a hidden screen
    // does not advance.
    StepFrames(10, FRAME_60);
    EXPECT_EQ(Bar(screen, "LoadingPanel")->GetFillAmount(), 0);
}

// One screen goes through several scene changes, since the first-loading state belongs to the
// screen and is used up by the first activation. The order of the rows therefore matters.
TEST_F(LoadingAnimationTest, TheFirstLoadingShowsTheGameAndLaterOnesTheChapterOrTheAgency) {
    LoadingAnimation* screen = MakeScreen();
    EXPECT_FALSE(screen->IsShown()) << "hidden until a scene change";
    EXPECT_TRUE(screen->IsFirstLoading());
    struct Case {
        const char* scene;
        const char* background;
        bool first;
    };
    // Part one's chapter 0 is current: its blurred room.
    const Case cases[] = {
        {"GamePlay", "loading_background", true},  // the first of the run, whatever the scene
        {"GamePlay", "tutorial_room_blur", false},
        {"MetaGame", "detective_office_blur", false},
        {"PackagesScene", "loading_background", false},
        {"GamePlay", "tutorial_room_blur", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set while the screen is still hidden, so activation has to show an empty bar in spite of
        // a full target left from before.
        screen->SetFillPercent(1);
        StepFrames(30, FRAME_60);
        screen->ActivateLoadingScene(c.scene);
        EXPECT_TRUE(screen->IsShown());
        EXPECT_FALSE(screen->IsFirstLoading());
        EXPECT_TRUE(screen->IsLoadingPartShown());
        EXPECT_FALSE(screen->IsDownloadingPartShown());
        EXPECT_EQ(BackgroundName(screen), c.background);
        EXPECT_EQ(Bar(screen, "LoadingPanel")->GetFillAmount(), 0) << "the bar starts empty";
        EXPECT_EQ(Label(screen, "LoadingPanel/Percent"), "0%");
        // The two looks exclude each other: the first loading has the game's name and its own
        // text, later ones the short text over the black backing.
        EXPECT_EQ(Shows(screen, "LoadingCanvas/GameName"), c.first);
        EXPECT_EQ(Shows(screen, "LoadingCanvas/LoadingTextForWholeGame"), c.first);
        EXPECT_EQ(Shows(screen, "LoadingCanvas/LoadingTextForGameplay"), !c.first);
        EXPECT_EQ(Shows(screen, "LoadingCanvas/BlackBg"), !c.first);
        screen->DisableLoadingScene();
        EXPECT_FALSE(screen->IsShown());
    }

    // A chapter without data (none is authored past chapter 3) falls back to the game's picture.
    stage::LogCapture log;
    // Chapter 9 is given progress first and then made current, so the background lookup goes to a
    // chapter that has no data.
    ProgressManager::SetReachedEpisodeNumber(9, 0);
    flow->SetCurrChapterNumber(nullptr, 9);
    screen->ActivateLoadingScene("GamePlay");
    EXPECT_EQ(BackgroundName(screen), "loading_background");
    // The fallback must not be silent: the log has to name the chapter whose picture was missing.
    EXPECT_TRUE(log.Contains("LOADING", "Chapter_9"));
}

// Compares the background's drawn bounds with the screen's corners in world units. Covering means
// reaching past or up to each edge, with the picture's proportions kept.
TEST_F(LoadingAnimationTest, TheBackgroundCoversTheScreenOnEveryAspect) {
    struct Case {
        int width;
        int height;
    };
    // Ratios of about 1.78, 2.33 and 1.33: a usual wide screen, a wider one and a narrower one, so
    // that both directions of overflow can occur.
    const Case cases[] = {{1920, 1080}, {2520, 1080}, {1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        stage::Screen::SetSize(c.width, c.height);
        LoadingAnimation* screen = MakeScreen();
        screen->ActivateLoadingScene("PackagesScene");
        // Gives the canvas and the background frames to lay themselves out before they are
        // measured.
        StepFrames(2, FRAME_60);
        auto* background = Part(screen, "LoadingCanvas/Background")->GetComponent<stage::SpriteRenderer>();
        const stage::Canvas* canvas = Part(screen, "LoadingCanvas")->GetComponent<stage::Canvas>();
        const stage::Bounds drawn = background->GetBounds();
        // The screen's opposite corners, in pixels, turned into world positions so that they can
        // be compared with the sprite's bounds.
        const stage::Vec3 lo = canvas->ScreenToWorld({0, 0}), hi = canvas->ScreenToWorld({float(c.width), float(c.height)});
        EXPECT_LE(drawn.Min().x, lo.x + 1e-3f);
        EXPECT_LE(drawn.Min().y, lo.y + 1e-3f);
        EXPECT_GE(drawn.Max().x, hi.x - 1e-3f);
        EXPECT_GE(drawn.Max().y, hi.y - 1e-3f);
        // Covering, not stretching: one side fits exactly.
        const bool fitsWidth = std::abs(drawn.Size().x - (hi.x - lo.x)) < 1e-2f;
        const bool fitsHeight = std::abs(drawn.Size().y - (hi.y - lo.y)) < 1e-2f;
        EXPECT_TRUE(fitsWidth || fitsHeight);
        stage::World::Destroy(screen->GetObject());
        StepFrames(1, FRAME_60);
    }
    // The screen size is process-wide and this fixture's teardown does not restore it, so the last
    // case would carry over into later tests.
    stage::Screen::Reset();
}

// Follows the camera through a load: held at the recorded position while the target is below full,
// handed over when the scene swaps cameras, then released.
TEST_F(LoadingAnimationTest, WhileLoadingTheMainCameraIsHeldAndTheCanvasFollowsIt) {
    // Made before the screen, because the screen records the main camera's position when it is
    // created.
    stage::Camera* first = MakeMainCamera({1, 2, -10});
    LoadingAnimation* screen = MakeScreen();
    EXPECT_EQ(screen->GetCameraPos(), (stage::Vec3{1, 2, -10})) << "where the camera was when the screen was made";
    const stage::Canvas* canvas = Part(screen, "LoadingCanvas")->GetComponent<stage::Canvas>();

    screen->ActivateLoadingScene("GamePlay");
    screen->SetFillPercent(0.3f);
    // Plays the part of a scene that moves its camera during the load. The next frame has to pull
    // it back.
    first->GetTransform().SetPosition({5, 5, -10});
    StepFrames(1, FRAME_60);
    EXPECT_EQ(first->GetTransform().GetPosition(), (stage::Vec3{1, 2, -10}));
    EXPECT_EQ(canvas->GetWorldCamera(), first);

    // The scene load brings a camera of its own: the screen moves to it the next frame.
    stage::World::Destroy(first->GetObject());
    stage::Camera* second = MakeMainCamera({7, 0, -10});
    StepFrames(1, FRAME_60);
    // The new camera is moved to the position recorded from the first one, so the picture does not
    // jump when the scenes change.
    EXPECT_EQ(second->GetTransform().GetPosition(), (stage::Vec3{1, 2, -10}));
    EXPECT_EQ(canvas->GetWorldCamera(), second);
    EXPECT_EQ(canvas->AttachedCamera(), second);
    EXPECT_NEAR(canvas->GetTransform().GetPosition().x, 1, 1e-4f) << "the canvas sits in front of the held camera";

    // Once the load is done the scene may move its camera again.
    screen->SetFillPercent(1);
    second->GetTransform().SetPosition({3, 3, -10});
    // The bar has had just a few steps by now and is far from full, so it is the target reaching 1
    // that frees the camera and not the drawn fill.
    StepFrames(1, FRAME_60);
    EXPECT_EQ(second->GetTransform().GetPosition(), (stage::Vec3{3, 3, -10}));

    // And a hidden screen never touches it.
    screen->SetFillPercent(0.5f);
    screen->DisableLoadingScene();
    // A target of 0.5 would hold the camera on a visible screen, so this frame shows that being
    // hidden is enough to stop it.
    StepFrames(1, FRAME_60);
    EXPECT_EQ(second->GetTransform().GetPosition(), (stage::Vec3{3, 3, -10}));
}

TEST_F(LoadingAnimationTest, OneScreenSurvivesSceneLoadsAndADuplicateRemovesItself) {
    LoadingAnimation* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LoadingAnimation::Instance.Get(), screen);
    EXPECT_TRUE(screen->GetObject()->IsSurviving());

    LoadingAnimation* duplicate = MakeScreen();
    // The duplicate is about to be destroyed, so it is watched through a Ref, which reads as null
    // afterwards where a raw pointer would dangle.
    const stage::Ref<LoadingAnimation> duplicateRef(duplicate);
    StepFrames(1, FRAME_60);
    EXPECT_EQ(duplicateRef.Get(), nullptr);
    EXPECT_EQ(LoadingAnimation::Instance.Get(), screen);

    screen->ActivateLoadingScene("GamePlay");
    screen->SetFillPercent(0.5f);
    // Four steps bring the bar to 0.2, and the six after the scene change add the remaining 0.3. A
    // bar that restarted with the scene would stop at 0.3.
    StepFrames(4, FRAME_60);
    const stage::Ref<LoadingAnimation> kept(screen);
    stage::World::ReplaceSceneNow("GamePlay", {});
    StepFrames(6, FRAME_60);
    ASSERT_EQ(kept.Get(), screen);
    // Looked up by its interface, as code that does not know the concrete class would do it. The
    // survivor must be what is found.
    EXPECT_EQ(stage::World::FindObjectOfType<ILoadingScreen>(), static_cast<ILoadingScreen*>(screen));
    EXPECT_TRUE(screen->IsShown());
    EXPECT_FLOAT_EQ(Bar(screen, "LoadingPanel")->GetFillAmount(), 0.5f) << "the bar went on across the load";
}

// Goes through the conditions for the download view: a loader must be present and must not be
// working in the background. The bar then follows the loader's own percentage at the same speed as
// the loading bar.
TEST_F(LoadingAnimationTest, TheDownloadViewFollowsAForegroundDownloadAndFreezesUnderAWarning) {
    LoadingAnimation* screen = MakeScreen();
    screen->ActivateLoadingScene("GamePlay");
    screen->SetFillPercent(1);
    StepFrames(30, FRAME_60);

    // No loader, or a background prefetch: the loading view stays.
    screen->ActivateDownloadingPart();
    EXPECT_TRUE(screen->IsLoadingPartShown());
    // Created after the screen, so the screen has to look for the loader when the download view is
    // asked for and not just when it is made.
    stage::Object* loaderObject = stage::Object::Create("Loader");
    auto* download = loaderObject->AddComponent<FakeDownload>();
    auto* warnings = loaderObject->AddComponent<FakeWarnings>();
    download->background = true;
    screen->ActivateDownloadingPart();
    EXPECT_TRUE(screen->IsLoadingPartShown());
    EXPECT_FALSE(screen->IsDownloadingPartShown());

    download->background = false;
    download->percent = 0.6f;
    screen->ActivateDownloadingPart();
    EXPECT_FALSE(screen->IsLoadingPartShown());
    EXPECT_TRUE(screen->IsDownloadingPartShown());
    stage::UiImage* bar = Bar(screen, "DownloadingPanel");
    // The download bar starts empty even though the loader already reports 0.6, and creeps up from
    // there.
    EXPECT_EQ(bar->GetFillAmount(), 0);
    EXPECT_EQ(Label(screen, "DownloadingPanel/Percent"), "0%");
    // Six steps of 0.05 give 0.3, halfway to the reported 0.6.
    StepFrames(6, FRAME_60);
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.3f);
    EXPECT_EQ(Label(screen, "DownloadingPanel/Percent"), "30%");

    // Asked again every frame by the scene flow: the bar is not reset.
    screen->ActivateDownloadingPart();
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.3f);

    warnings->error = true;
    // Without the freeze, ten frames would be more than enough to reach 0.6.
    StepFrames(10, FRAME_60);
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.3f) << "frozen while the warning is up";
    warnings->error = false;
    // The bar resumes from 0.3 where it stopped, and six more steps complete the 0.6.
    StepFrames(6, FRAME_60);
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.6f);
    EXPECT_EQ(Label(screen, "DownloadingPanel/Percent"), "60%");

    // The next scene change starts in the loading view again.
    screen->DisableLoadingScene();
    // The loader still reports a foreground download here, so the loading view has to come from
    // the activation itself.
    screen->ActivateLoadingScene("MetaGame");
    EXPECT_TRUE(screen->IsLoadingPartShown());
    EXPECT_FALSE(screen->IsDownloadingPartShown());
}

// Reads the three texts from a new screen for each language, including those the first loading
// keeps hidden.
TEST_F(LoadingAnimationTest, TheWordsComeInThePlayersLanguage) {
    struct Case {
        const char* stored;
        const char* wholeGame;
        const char* gameplay;
        const char* downloading;
    };
    const Case cases[] = {
        {"EN", "Opening the case files…", "Loading…", "Downloading new content…"},
        {"RU", "Открываем материалы дела…", "Загрузка…", "Загружаем новые материалы…"},
        {"DE", "Wir öffnen die Fallakten …", "Wird geladen …", "Neue Inhalte werden heruntergeladen …"},
        {"JA", "事件ファイルを開いています…", "読み込み中…", "新しいコンテンツをダウンロード中…"},
        {"KO", "사건 파일을 여는 중…", "불러오는 중…", "새 콘텐츠를 다운로드하는 중…"},
        {"FR", "Ouverture des dossiers de l'enquête…", "Chargement…", "Téléchargement du nouveau contenu…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the screen is made and activated, so that the words are picked for this
        // language.
        GamePreferences::Set(PrefKeys::LANGUAGE, c.stored);
        LoadingAnimation* screen = MakeScreen();
        screen->ActivateLoadingScene("GamePlay");
        EXPECT_EQ(Label(screen, "LoadingTextForWholeGame"), c.wholeGame);
        EXPECT_EQ(Label(screen, "LoadingTextForGameplay"), c.gameplay);
        EXPECT_EQ(Label(screen, "DownloadingPanel/Title"), c.downloading);
        // The next language needs a screen of its own, and a living one would make it remove
        // itself.
        stage::World::Destroy(screen->GetObject());
        StepFrames(1, FRAME_60);
    }

    // A language without a folder keeps the words the screen was made with.
    stage::LogCapture quiet;
    // The stored code is upper case while the folder in the logged path is lower case, so "XX" is
    // looked up under "xx".
    GamePreferences::Set(PrefKeys::LANGUAGE, "XX");
    LoadingAnimation* screen = MakeScreen();
    screen->ActivateLoadingScene("GamePlay");
    // The template's own words are English, so they are what remains when no translation is found.
    EXPECT_EQ(Label(screen, "LoadingTextForWholeGame"), "Opening the case files…");
    EXPECT_TRUE(quiet.Contains("RESOURCES", "languages/xx/Loading/LoadingTexts"));
}

}  // namespace
}  // namespace hog
