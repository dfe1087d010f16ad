/*
 * Pins down when objects and components get their callbacks and when they cease to exist, by
 * building small object trees, stepping the frame loop and comparing what Probe components wrote
 * to the journal. Entries read "name:Callback", so one vector comparison checks both what ran and
 * in which order. Creation and enabling happen inside the call that activates an object, while
 * Start, updates, deferred destruction and a queued scene replacement need a frame step. Several
 * tests clear the journal after their setup, so the expected list holds just the calls under test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace stage;
using stage::testing::EngineFixture;
using stage::testing::Probe;
using Journal = std::vector<std::string>;

class Lifecycle : public EngineFixture {};

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyAtItsFirstActivation) {
    Journal& j = journal;
    // Building the object detached lets it be switched off and given its component before the
    // world sees it. Adopt then takes over ownership and hands back a plain pointer to work with.
    auto detached = Object::CreateDetached("Clue");
    detached->SetActive(false);
    detached->AddComponent<Probe>(&j, "clue");
    Object* clue = World::Adopt(std::move(detached));
    StepFrames(2);
    EXPECT_TRUE(j.empty()) << "an inactive object must not be created at load";

    // Off and on again before any frame runs: the second activation must not create the component
    // again, and the two enables share a single Start, which waits for the frame.
    clue->SetActive(true);
    clue->SetActive(false);
    clue->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(j, (Journal{"clue:Awake", "clue:OnEnable", "clue:OnDisable", "clue:OnEnable", "clue:Start"}));
}

TEST_F(Lifecycle, CreateThatDeactivatesItsObjectSuppressesThatEnable) {
    Journal& j = journal;
    Object* tool = Object::Create("Tool");
    // The object has to be off before the Probe is added. On an active object Awake would run
    // inside AddComponent, before onAwake could be set.
    tool->SetActive(false);
    auto* probe = tool->AddComponent<Probe>(&j, "tool");
    probe->onAwake = [](Probe& p) { p.GetObject()->SetActive(false); };

    // Awake runs inside this call and switches the object off again, so the enable that would
    // follow must be dropped, and with it the Start.
    tool->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(j, (Journal{"tool:Awake"})) << "no enable and no start for the activation that was undone";
    EXPECT_FALSE(tool->IsActiveInHierarchy());

    j.clear();
    tool->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(j, (Journal{"tool:OnEnable", "tool:Start"})) << "later activations enable it; create runs once";
}

TEST_F(Lifecycle, StartRunsInTheSamePassForActivationsDuringItAndNextFrameOtherwise) {
    // Chapter is added while inactive, so its creation also falls inside the controller's Start.
    // That gives the sequence controller Start, chapter Awake, OnEnable, Start, all before the
    // first Update creates Late.
    Journal& j = journal;
    Object* controller = Object::Create("Controller");
    auto* ctrl = controller->AddComponent<Probe>(&j, "controller");
    Object* chapter = Object::Create("Chapter");
    chapter->SetActive(false);
    chapter->AddComponent<Probe>(&j, "chapter");
    Object* late = nullptr;

    // Activating an object from a Start: its Start runs in this same pass.
    ctrl->onStart = [&](Probe&) { chapter->SetActive(true); };
    // Creating one from an Update: its Start waits for the next frame's pass.
    ctrl->onUpdate = [&](Probe& p) {
        // The counter already includes the running update, so this is true in the first one only
        // and a single Late is made. Its Start pass is over by then.
        if (p.updates == 1) {
            late = Object::Create("Late");
            late->AddComponent<Probe>(&j, "late");
        }
    };

    FrameLoop::Step(0.1f);
    EXPECT_EQ(j, (Journal{"controller:Awake", "controller:OnEnable", "controller:Start", "chapter:Awake",
                          "chapter:OnEnable", "chapter:Start", "late:Awake", "late:OnEnable"}));
    ASSERT_NE(late, nullptr);
    // An object made during the update phase is not updated in that same frame, since it has not
    // had its Start yet.
    EXPECT_EQ(late->GetComponent<Probe>()->updates, 0);

    j.clear();
    FrameLoop::Step(0.1f);
    EXPECT_EQ(j, (Journal{"late:Start"}));
    EXPECT_EQ(late->GetComponent<Probe>()->updates, 1) << "start comes before the first update of that frame";
}

TEST_F(Lifecycle, EnableAndDisableFollowEveryActivationChangeOfTheObjectOrAnAncestor) {
    Journal& j = journal;
    Object* root = Object::Create("Root");
    Object* child = Object::Create("Child", root);
    auto* probe = child->AddComponent<Probe>(&j, "child");
    StepFrames(1);
    // Drops the entries for creation, enable and start, leaving the four changes below.
    j.clear();

    // The journal gains an entry only when the effective state flips: root off disables the child,
    // the next two calls change nothing, child on enables it, and the two SetEnabled calls add one
    // disable and one enable.
    root->SetActive(false);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());
    child->SetActive(false);  // already inactive in the scene: nothing more happens
    root->SetActive(true);    // the child itself is still off
    child->SetActive(true);
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    EXPECT_EQ(j, (Journal{"child:OnDisable", "child:OnEnable", "child:OnDisable", "child:OnEnable"}));

    // A disabled component neither updates nor restarts.
    const int before = probe->updates;
    probe->SetEnabled(false);
    StepFrames(3);
    EXPECT_EQ(probe->updates, before);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNull) {
    Journal& j = journal;
    Object* target = Object::Create("Target");
    Object* child = Object::Create("Child", target);
    auto* probe = child->AddComponent<Probe>(&j, "child");
    // Weak handles to both the object and a component of its child, because destroying the target
    // must clear handles to everything below it too.
    Ref<Object> targetRef(target);
    Ref<Probe> probeRef(probe);
    StepFrames(1);
    j.clear();

    Object* observer = Object::Create("Observer");
    // The null journal keeps the observer's own callbacks out of the list compared below.
    auto* watcher = observer->AddComponent<Probe>(nullptr, "observer");
    bool aliveInLateUpdate = false;
    watcher->onLateUpdate = [&](Probe&) { aliveInLateUpdate = bool(targetRef) && bool(probeRef); };
    // Destroy is called in the update phase, so the late update of the same frame is a point where
    // the target must still be reachable.
    probe->onUpdate = [&](Probe&) { World::Destroy(target); };

    FrameLoop::Step(0.1f);
    EXPECT_TRUE(aliveInLateUpdate) << "destroy waits for the end of the frame";
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(targetRef.Get(), nullptr);
    // The child was active, so it is disabled before it is destroyed, although Destroy was called
    // on its parent.
    EXPECT_EQ(j, (Journal{"child:OnDisable", "child:OnDestroy"}));
    EXPECT_EQ(World::FindByPath("Target", true), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayAndComponentRemovalTakingEffectAtOnce) {
    Object* a = Object::Create("A");
    Ref<Object> ref(a);
    World::Destroy(a, 0.4f);
    // Steps are 0.1 s long: three reach 0.3 s, short of the 0.4 s delay, and the fourth reaches
    // it.
    StepFrames(3);
    EXPECT_TRUE(ref) << "0.3 s in";
    StepFrames(1);
    EXPECT_FALSE(ref) << "gone on the frame that reaches 0.4 s";

    Journal& j = journal;
    Object* piece = Object::Create("Piece");
    auto* drag = piece->AddComponent<Probe>(&j, "drag");
    StepFrames(1);
    // Removing a component has two stages: lookups stop returning it right after the call, while
    // the component count and OnDestroy are checked after the next frame.
    World::Destroy(drag);
    EXPECT_EQ(piece->GetComponent<Probe>(), nullptr) << "a removed component is gone for lookups at once";
    EXPECT_EQ(World::FindObjectOfType<Probe>(), nullptr);
    StepFrames(1);
    EXPECT_EQ(piece->GetComponentCount(), 0u);
    EXPECT_EQ(j.back(), "drag:OnDestroy");
}

namespace {
// Deliberately not derived from Component, so a search for it has to find components by an
// interface they implement on the side.
struct ICompleteTask {
    virtual ~ICompleteTask() = default;
    virtual int Id() const = 0;
};
// An abstract component between Component and CaseItem, used to search by an intermediate base
// class.
struct ChapterItem : Component {
    virtual int Slot() const = 0;
};
// Reachable as itself, as ChapterItem and as ICompleteTask. The id tells the instances apart in
// the expected lists.
struct CaseItem : ChapterItem, ICompleteTask {
    explicit CaseItem(int id) : _id(id) {}
    int Slot() const override { return 1; }
    int Id() const override { return _id; }
    int _id;
};
// Matches none of the searched types, so it must be absent from the results.
struct Plain : Component {};
}  // namespace

TEST_F(Lifecycle, FindByTypeSeesOnlyActiveObjectsInFixedOrderByBaseAndInterface) {
    // The tree is First(1) with children Hidden(2) and Deep, where Deep holds Deeper(3), then the
    // roots Second(4) and Keeper(5). Depth-first order puts 3 before 4 even though Deeper sits two
    // levels down.
    Object* scene1 = Object::Create("First");
    scene1->AddComponent<CaseItem>(1);
    Object* hidden = Object::Create("Hidden", scene1);
    hidden->AddComponent<CaseItem>(2);
    hidden->SetActive(false);
    Object* deep = Object::Create("Deep", scene1);
    Object::Create("Deeper", deep)->AddComponent<CaseItem>(3);
    Object* second = Object::Create("Second");
    second->AddComponent<CaseItem>(4);
    Object* keeper = Object::Create("Keeper");
    keeper->AddComponent<CaseItem>(5);
    // Keeper is created after First and Second, so finding 5 at the front shows that survival
    // decides its place, not creation order.
    World::MarkSurviving(keeper);
    Object::Create("Other")->AddComponent<Plain>();

    // ChapterItem and ICompleteTask are unrelated types, so a static cast could not get from one
    // to the other. The dynamic_cast goes through the real object and lets one helper serve the
    // three element types.
    auto ids = [](const auto& list) {
        std::vector<int> out;
        for (auto* item : list) out.push_back(dynamic_cast<const ICompleteTask*>(item)->Id());
        return out;
    };
    EXPECT_EQ(ids(World::FindObjectsOfType<CaseItem>()), (std::vector<int>{5, 1, 3, 4}))
        << "surviving objects first, then depth-first in load order, skipping inactive ones";
    EXPECT_EQ(ids(World::FindObjectsOfType<ChapterItem>()), (std::vector<int>{5, 1, 3, 4}));
    EXPECT_EQ(ids(World::FindObjectsOfType<ICompleteTask>()), (std::vector<int>{5, 1, 3, 4}));
    EXPECT_EQ(World::FindObjectOfType<ICompleteTask>()->Id(), 5);

    // Hidden is the first child of First, so 2 appears between 1 and 3 rather than at the end.
    // Switching Keeper off removes 5, surviving or not.
    hidden->SetActive(true);
    keeper->SetActive(false);
    EXPECT_EQ(ids(World::FindObjectsOfType<ICompleteTask>()), (std::vector<int>{1, 2, 3, 4}));

    // Interfaces held as weak references resolve through the component.
    Ref<ICompleteTask> task(World::FindObjectOfType<ICompleteTask>());
    // With Keeper off the first match is the item on First, the object destroyed next.
    EXPECT_EQ(task->Id(), 1);
    World::Destroy(scene1);
    StepFrames(1);
    EXPECT_FALSE(task);
}

TEST_F(Lifecycle, SceneReplaceCreatesEverythingThenNotifiesThenStartsAndKeepsSurvivors) {
    // Three groups are told apart by their names: a surviving object, which must log nothing
    // during the load, the old scene, and the two new roots.
    Journal& j = journal;
    Object* loader = Object::Create("Loader");
    loader->AddComponent<Probe>(&j, "loader");
    World::MarkSurviving(loader);
    Object* old = Object::Create("OldScreen");
    old->AddComponent<Probe>(&j, "old");
    StepFrames(1);
    j.clear();

    World::AddSceneLoadedListener([&](const std::string& name) { j.push_back("loaded:" + name); });
    // The roots are built outside the world, so their probes stay silent until the replacement
    // adopts them. Ownership then moves into the queue.
    std::vector<std::unique_ptr<Object>> roots;
    for (const char* name : {"Menu", "Screen"}) {
        auto root = Object::CreateDetached(name);
        root->AddComponent<Probe>(&j, name);
        roots.push_back(std::move(root));
    }
    World::QueueSceneReplace("PackagesScene", std::move(roots));
    EXPECT_TRUE(j.empty()) << "the replacement waits for the end of the frame";
    FrameLoop::Step(0.1f);
    // The old scene is torn down first, then the roots are created in list order, and the listener
    // runs once both exist. Start is missing here because the replacement happens after this
    // frame's start pass.
    EXPECT_EQ(j, (Journal{"old:OnDisable", "old:OnDestroy", "Menu:Awake", "Menu:OnEnable", "Screen:Awake",
                          "Screen:OnEnable", "loaded:PackagesScene"}));
    EXPECT_EQ(World::SceneName(), "PackagesScene");
    j.clear();
    FrameLoop::Step(0.1f);
    EXPECT_EQ(j, (Journal{"Menu:Start", "Screen:Start"}));
    EXPECT_NE(World::FindByPath("Loader"), nullptr);
    EXPECT_TRUE(loader->IsSurviving());
    EXPECT_EQ(World::FindByPath("OldScreen", true), nullptr);
}

TEST_F(Lifecycle, OnlyRootsSurviveAndNewRootsBelongToTheActiveScene) {
    LogCapture log;
    Object* root = Object::Create("Root");
    Object* child = Object::Create("Child", root);
    // A child would depend on a parent that may go away, so the request returns false and leaves a
    // log line.
    EXPECT_FALSE(World::MarkSurviving(child));
    EXPECT_TRUE(log.Contains("OBJECT", "only a root"));

    // A surviving controller makes a new object: it dies with the scene.
    World::MarkSurviving(root);
    // Made is created after Root was marked, yet it does not inherit survival: new roots go to the
    // scene unless marked themselves.
    Object* made = Object::Create("Made");
    Ref<Object> madeRef(made);
    // This form needs no frame step, and the empty list leaves a scene without roots of its own.
    // Root takes its unmarked child along.
    World::ReplaceSceneNow("GamePlay", {});
    EXPECT_FALSE(madeRef);
    EXPECT_NE(World::FindByPath("Root/Child"), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPositionRotationAndScale) {
    Object* minigame = Object::Create("Minigame");
    minigame->GetTransform().SetLocalPosition({2, 1, 0});
    minigame->GetTransform().SetLocalRotation(90);
    minigame->GetTransform().SetLocalScale(2);
    Object* prize = Object::Create("Prize", minigame);
    prize->GetTransform().SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees to (0, 2, 0) and moved by
    // (2, 1, 0), which gives (2, 3, 0).
    const Vec3 before = prize->GetTransform().GetPosition();
    EXPECT_EQ(before, Vec3(2, 3, 0));

    Object* scene = Object::Create("Scene");
    scene->GetTransform().SetLocalPosition({-5, 0, 0});
    // To stay at (2, 3, 0) under a parent at (-5, 0, 0), the local position has to become (7, 3,
    // 0), and the local rotation and scale must take over the 90 degrees and the factor 2 from the
    // old parent.
    prize->SetParent(scene);
    EXPECT_EQ(prize->GetTransform().GetPosition(), before);
    EXPECT_NEAR(prize->GetTransform().GetRotation(), 90, 1e-4);
    EXPECT_EQ(prize->GetTransform().GetLossyScale(), Vec3(2, 2, 2));
    minigame->SetActive(false);
    EXPECT_TRUE(prize->IsActiveInHierarchy()) << "the detached prize stays in the scene";

    // Moving under an inactive parent deactivates; to a root reactivates.
    prize->SetParent(minigame);
    EXPECT_FALSE(prize->IsActiveInHierarchy());
    prize->SetParent(nullptr);
    EXPECT_TRUE(prize->IsActiveInHierarchy());
    EXPECT_EQ(prize->GetTransform().GetPosition(), before);
}

TEST_F(Lifecycle, ComponentsAddedAtRunTimeAreCreatedAtOnceOnActiveObjectsOnly) {
    Journal& j = journal;
    Object* active = Object::Create("Active");
    active->AddComponent<Probe>(&j, "added");
    EXPECT_EQ(j, (Journal{"added:Awake", "added:OnEnable"}));
    auto detached = Object::CreateDetached("Detached");
    detached->AddComponent<Probe>(&j, "detached");
    // The two entries are those of "added", so the detached probe wrote none.
    EXPECT_EQ(j.size(), 2u) << "objects outside the world get no callbacks";
}

namespace {
// Awake tries to claim the shared static slot and keeps the answer, so a test can see which
// instance won.
struct Controller : Component {
    static inline Ref<Controller> sInstance;
    bool claimed = false;
    void Awake() override { claimed = ClaimSingleInstance(sInstance, this); }
};
}  // namespace

TEST_F(Lifecycle, LaterDuplicateOfASingleInstanceDestroysItsOwnObject) {
    // The slot is static and outlives a single test, so it is emptied before the first claim.
    Controller::sInstance = nullptr;
    Object* first = Object::Create("First");
    auto* a = first->AddComponent<Controller>();
    Object* second = Object::Create("Second");
    auto* b = second->AddComponent<Controller>();
    Ref<Object> secondRef(second);
    // Both flags are read before the step, because the losing component goes away with its object
    // during it.
    EXPECT_TRUE(a->claimed);
    EXPECT_FALSE(b->claimed);
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Controller::sInstance.Get(), a);
    EXPECT_EQ(World::FindObjectsOfType<Controller>().size(), 1u);
}
