/*
 * Loads small fixture scenes and checks what arrives in the world: template instances with
 * overrides and references, field values read back as JSON, and the scene that stays after a
 * refused load. The later tests follow time: a direct load made inside a frame swaps scenes when
 * that frame ends, while an asynchronous one spreads its work over frames and activates in the
 * last. Tests step the frames themselves, which lets them count. Lifecycle order is seen through a
 * journal that a static pointer leads to, so a test sets it before loading.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentReport.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"
#include "tests/engine/assets/ContentTestTypes.h"

using namespace stage;
using namespace stage::testing;
using Journal = std::vector<std::string>;

class SceneManagerTest : public ContentFixture {
protected:
    void TearDown() override {
        // The journal is a local of the test that just ended. The pointer is cleared before the
        // base teardown, so that a component still reporting there cannot write into a dead
        // vector.
        TestJournal::sJournal = nullptr;
        // This setting is static and would carry over from the test that lowers it to 2.
        SceneManager::SetRootsPerFrame(4);
        ContentFixture::TearDown();
    }
};

TEST_F(SceneManagerTest, NestedTemplatesWithOverridesAndReferencesAcrossThem) {
    // Outside a frame the load takes effect within the call: the checks below need no step.
    ASSERT_TRUE(SceneManager::LoadScene("Fixture"));
    EXPECT_EQ(SceneManager::CurrentSceneName(), "Fixture");

    Object* box = World::FindByPath("First Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetTransform().GetLocalPosition(), (Vec3{5, 0, 0}));
    Object* inner = box->FindChild("Inner Item");
    ASSERT_TRUE(inner) << "the nested instance got its overridden name";
    EXPECT_FLOAT_EQ(inner->GetComponent<TestMover>()->speed, 9) << "component override of the nested template";
    EXPECT_EQ(inner->GetComponent<TestMover>()->label, "item") << "fields not overridden keep the template's value";
    EXPECT_TRUE(inner->FindChild("Lid")->IsActiveSelf()) << "child override by path";
    Object* knob = inner->FindChild("Lid/Knob");
    EXPECT_EQ(knob->GetComponent<TestMover>()->count, 8);

    // Inside the box template: references into its nested instance.
    auto* boxLinker = box->GetComponent<TestLinker>();
    EXPECT_EQ(boxLinker->target.Get(), knob);
    EXPECT_EQ(boxLinker->mover.Get(), inner->GetComponent<TestMover>());
    // Inside the item template, re-targeted to this instance.
    EXPECT_EQ(inner->FindChild("Lid")->GetComponent<TestLinker>()->target.Get(), inner);

    // From the scene into the instances.
    Object* controller = World::FindByPath("Controller");
    auto* linker = controller->GetComponent<TestLinker>();
    EXPECT_EQ(linker->target.Get(), inner);
    // A component reference arrives at the component itself, here the mover on the knob, while
    // target above holds an object.
    EXPECT_EQ(linker->mover.Get(), knob->GetComponent<TestMover>());
    // The flag lets the lookup find inactive objects; this one is switched off, as the check after
    // it shows.
    Object* second = World::FindByPath("Second Item", true);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsActiveSelf());
    EXPECT_EQ(second->GetComponent<TestMover>()->steps, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(linker->objects[0].Get(), second);

    // The scene binds two events to the second item, Hit without an argument and Say with "hello".
    // Both reach it although it is inactive.
    for (const Binding& b : linker->events) EXPECT_TRUE(b.Invoke());
    EXPECT_EQ(second->GetComponent<TestMover>()->hits, 1);
    EXPECT_EQ(second->GetComponent<TestMover>()->said, "hello");

    // spawn refers to a template, not to an object in the scene, so it has to be instantiated. The
    // null case falls through to the assertion instead of dereferencing nothing.
    Object* spawned = linker->spawn.Get() ? Resources::Instantiate(*linker->spawn.Get()) : nullptr;
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->GetName(), "Item");
}

TEST_F(SceneManagerTest, FieldsReadByNameAsJson) {
    ASSERT_TRUE(SceneManager::LoadScene("Fixture"));
    Object* controller = World::FindByPath("Controller");
    Object* item = World::FindByPath("First Box/Inner Item");
    struct Case {
        const Object* object;
        const char* field;
        const char* json;
    };
    // The text is compared exactly, so its form matters: floats keep their decimal point, and
    // event keys come in alphabetical order with "arg" left out when there is none. References to
    // objects and to components both read as the path of the object, so the mover on the knob
    // gives the knob's path. Templates and infos read as resource paths, an unset reference as
    // null.
    const Case cases[] = {
        {item, "TestMover.speed", "9.0"},
        {item, "TestMover.label", "\"item\""},
        {item, "TestMover.tint", "\"#FF000080\""},
        {item, "TestMover.mood", "\"ANGRY\""},
        {item, "TestMover.size", "[1.0,2.0]"},
        {item, "TestMover.hits", "0"},
        {controller, "TestLinker.target", "\"First Box/Inner Item\""},
        {controller, "TestLinker.mover", "\"First Box/Inner Item/Lid/Knob\""},
        {controller, "TestLinker.objects", "[\"Second Item\",\"Controller\"]"},
        {controller, "TestLinker.info", "null"},
        {controller, "TestLinker.spawn", "\"Templates/Item\""},
        {controller, "TestLinker.events",
         "[{\"method\":\"TestMover.Hit\",\"target\":\"Second Item\"},"
         "{\"arg\":\"hello\",\"method\":\"TestMover.Say\",\"target\":\"Second Item\"}]"},
        {item->FindChild("Lid"), "TestLinker.info", "\"Infos/Old Key\""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> json = TypeRegistry::ReadFieldJson(*c.object, c.field);
        ASSERT_TRUE(json) << c.field;
        EXPECT_EQ(*json, c.json) << c.field;
    }
    EXPECT_FALSE(TypeRegistry::ReadFieldJson(*item, "TestMover.nothing"));
    EXPECT_FALSE(TypeRegistry::ReadFieldJson(*item, "TestLinker.target")) << "no such component on the object";
    // On an info asset the field is named without a component in front.
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*Resources::Load<TestInfo>("Infos/Old Key"), "next"), "\"Infos/Chain\"");
}

TEST_F(SceneManagerTest, ABrokenOrMissingSceneLeavesTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadScene("Fixture"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // Fixture loads by its plain name, but a name that is a path climbing out of the folder is
    // refused.
    EXPECT_FALSE(SceneManager::LoadScene("../good/scenes/Fixture"));
    auto load = SceneManager::LoadSceneAsync("Nowhere");
    StepFrames(1);
    // A failed load also counts as done, so code that waits has to ask Succeeded as well.
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    EXPECT_EQ(SceneManager::CurrentSceneName(), "Fixture");
    EXPECT_TRUE(World::FindByPath("Controller"));
    EXPECT_TRUE(log.Contains("CONTENT", "no scene named 'Nowhere'"));
}

TEST_F(SceneManagerTest, SceneNamesFallBackToAnotherLetterCase) {
    ASSERT_TRUE(SceneManager::LoadScene("fixture"));
    EXPECT_TRUE(World::FindByPath("Controller"));
}

TEST_F(SceneManagerTest, DirectLoadInAFrameReplacesTheSceneAtTheEndOfThatFrame) {
    Journal j;
    TestJournal::sJournal = &j;
    Object* old = Object::Create("Old");
    // The reference turns false once the object is destroyed, which makes the moment of the swap
    // visible.
    Ref<Object> oldRef(old);
    bool loadedDuringFrame = false;
    FrameLoop::AddHook(FramePhase::UPDATE, [&] {
        // The hook may run in more than one frame; the flag stops it from loading again after a
        // success.
        if (!loadedDuringFrame) {
            // True here means the load was accepted: the journal is still empty, as the new
            // objects come at the end of the frame.
            loadedDuringFrame = SceneManager::LoadScene("Journal");
            EXPECT_TRUE(oldRef) << "the old scene lives until the frame ends";
            EXPECT_TRUE(j.empty());
        }
    });
    StepFrames(1);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(SceneManager::CurrentSceneName(), "Journal");
    EXPECT_EQ(j.size(), 12u) << "six objects created and enabled";
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndActivatesInOrder) {
    Journal j;
    TestJournal::sJournal = &j;
    // Fewer roots a frame than the scene has, so the load passes through partial progress: 2, 2,
    // then 1.
    SceneManager::SetRootsPerFrame(2);
    // The listener writes into the same journal, which puts the notification in order with the
    // objects' own calls.
    SceneManager::AddSceneLoadedListener([&](const std::string& name) { j.push_back("loaded:" + name); });

    auto load = SceneManager::LoadSceneAsync("Journal");
    EXPECT_FALSE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 0);

    // Collects 0.1 after parsing, 0.1 + 0.8 * 2 / 5 = 0.42, 0.1 + 0.8 * 4 / 5 = 0.74, then 1. The
    // fourth frame both makes the fifth root and activates, so the full 0.9 does not appear.
    std::vector<float> progress;
    // The limit of ten frames keeps a load that does not finish from hanging the test.
    for (int frame = 0; frame < 10 && !load->IsDone(); ++frame) {
        StepFrames(1);
        progress.push_back(load->Progress());
        if (!load->IsDone()) {
            EXPECT_NE(SceneManager::CurrentSceneName(), "Journal") << "not before activation";
        }
    }
    // Parse, then two roots a frame for five roots; the last frame activates.
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 0.1f + 0.8f * 2 / 5, 0.1f + 0.8f * 4 / 5, 1}));
    ASSERT_TRUE(load->Succeeded());
    EXPECT_EQ(SceneManager::CurrentSceneName(), "Journal");

    // Awake and OnEnable run as a pair for one object before the next is touched, and A1 comes
    // right after A, ahead of B.
    const Journal created{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "B:Awake", "B:OnEnable",
                          "C:Awake", "C:OnEnable", "D:Awake", "D:OnEnable", "E:Awake", "E:OnEnable"};
    Journal expected = created;
    expected.push_back("loaded:Journal");
    EXPECT_EQ(j, expected) << "every object created and enabled, then the notification, and no Start yet";

    StepFrames(1);
    for (const char* name : {"A", "A1", "B", "C", "D", "E"}) expected.push_back(std::string(name) + ":Start");
    EXPECT_EQ(j, expected) << "Start in the next frame's start pass";
}

TEST_F(SceneManagerTest, ARoutineAwaitsTheAsyncLoad) {
    Object* host = Object::Create("Loader");
    // The load replaces the scene, and the routine runs on a component of this object; without the
    // mark the host would go with the old scene.
    World::MarkSurviving(host);
    auto* probe = host->AddComponent<TestMover>();
    bool resumed = false;
    std::string sceneAtResume;
    // The lambda's captures live in the closure, not in the coroutine frame, so the closure needs
    // a name that outlives the routine. A temporary called on the spot would leave it with
    // dangling references after the first suspension.
    auto body = [&]() -> Routine {
        co_await SceneManager::LoadSceneAsync("Fixture");
        resumed = true;
        // Taken at the moment of resuming, to show that the new scene is already current when the
        // await returns.
        sceneAtResume = SceneManager::CurrentSceneName();
    };
    probe->StartRoutine(body());
    EXPECT_TRUE(FrameLoop::RunUntil([&] { return resumed; }, 10, 0.1f));
    EXPECT_EQ(sceneAtResume, "Fixture");
    EXPECT_TRUE(World::FindByPath("Loader")) << "the surviving host is still there";
}
