/*
 * Exercises coroutine routines that run on a host component: when they begin, on which frame each
 * kind of wait resumes, and what stops them. A test starts a routine through its host, steps the
 * frame loop and compares recorded steps or frame numbers. Starting runs the body up to its first
 * wait, and the scheduler resumes it during later frames. A routine's life is tied to its host's
 * object, so deactivating or destroying that object ends it, while disabling only the component
 * does not.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace stage;
using stage::testing::EngineFixture;

namespace {

// A bare host for routines.
struct Host : Component {};

// An operation that finishes when the test says so, which lets a wait be held open for a chosen
// number of frames.
struct ManualOperation : AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

}  // namespace

class Routines : public EngineFixture {
protected:
    // Returns the component, since routines are started on it. Tests that switch or destroy the
    // host go through GetObject().
    Host* MakeHost(const char* name = "Host") { return Object::Create(name)->AddComponent<Host>(); }
};

TEST_F(Routines, BodyRunsAtOnceUpToItsFirstWait) {
    Host* host = MakeHost();
    std::vector<int> steps;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda is kept
    // in a local that outlives the steps. A temporary would leave the resumed body with dangling
    // references.
    auto body = [&]() -> Routine {
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
    };
    host->StartRoutine(body());
    EXPECT_EQ(steps, (std::vector<int>{1}));
    FrameLoop::Step(0.1f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(Routines, SecondsWaitResumesOnTheFirstFrameThatReachesIt) {
    struct Case {
        double wait;
        float frame;
        int resumeFrame;
    };
    const Case cases[] = {
        {1.0, 0.1f, 10},      // the sum of ten 0.1 s frames falls a hair short of 1 in floats
        {0.2, 0.1f, 2},       //
        {0.25, 0.1f, 3},      // the first frame past it
        {0.0, 0.1f, 1},       // zero still waits for the next frame
        {1.0, 1.0f / 60, 60}, //
    };
    for (const Case& c : cases) {
        // Resume frames are compared as absolute frame numbers, so the count must start over for
        // each case.
        FrameLoop::ResetForTests();
        Host* host = MakeHost();
        int resumedAt = -1;
        auto body = [&]() -> Routine {
            co_await Wait(c.wait);
            resumedAt = int(Time::FrameCount());
        };
        host->StartRoutine(body());
        // The limit of 200 frames ends the loop if the routine does not resume, and the check then
        // reports -1. For a 0.25 s wait, frame 2 stands at 0.2 s and frame 3 at 0.3 s, so it
        // resumes on 3.
        for (int i = 0; i < 200 && resumedAt < 0; ++i) FrameLoop::Step(c.frame);
        EXPECT_EQ(resumedAt, c.resumeFrame) << "wait " << c.wait << " at frames of " << c.frame;
    }
}

TEST_F(Routines, EndOfFrameResumesAfterRenderingAndFromAnEndOfFrameMeansTheNextOne) {
    std::vector<std::string> order;
    // The two hooks bracket the end-of-frame point, so the order shows it lies after rendering and
    // before cleanup.
    FrameLoop::AddHook(FramePhase::RENDER, [&] { order.push_back("render"); });
    FrameLoop::AddHook(FramePhase::CLEANUP, [&] { order.push_back("cleanup"); });
    Host* host = MakeHost();
    auto body = [&]() -> Routine {
        co_await EndOfFrame();
        order.push_back("end" + std::to_string(Time::FrameCount()));
        // This wait begins inside the end-of-frame pass itself. It must not be served by the same
        // pass, or "end1" would appear twice and "end2" not at all.
        co_await EndOfFrame();
        order.push_back("end" + std::to_string(Time::FrameCount()));
    };
    host->StartRoutine(body());
    FrameLoop::Step(0.1f);
    FrameLoop::Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"render", "end1", "cleanup", "render", "end2", "cleanup"}));
}

TEST_F(Routines, DeactivatingTheHostKillsItsRoutinesWithoutTheirCompletion) {
    Host* host = MakeHost();
    bool completed = false;
    int localsDestroyed = 0;
    // Counts destructor runs, which shows that the coroutine's locals are really destroyed and not
    // just left suspended.
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    };
    auto reveal = [&]() -> Routine {
        Guard guard{&localsDestroyed};
        co_await Wait(1.0);
        completed = true;
    };
    const RoutineHandle h = host->StartRoutine(reveal());
    EXPECT_TRUE(RoutineScheduler::IsRunning(h));
    StepFrames(2);
    host->GetObject()->SetActive(false);
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    EXPECT_EQ(localsDestroyed, 1) << "the routine's frame is freed";
    host->GetObject()->SetActive(true);
    // Twenty frames are 2 s, well past the 1 s wait, so a routine revived by the reactivation
    // would have finished by now.
    StepFrames(20);
    EXPECT_FALSE(completed) << "a stopped routine never resumes";

    // Disabling only the component does not stop its routines.
    bool ran = false;
    auto tick = [&]() -> Routine {
        co_await NextFrame();
        ran = true;
    };
    host->StartRoutine(tick());
    host->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(ran);
}

TEST_F(Routines, DestroyingTheHostKillsItsRoutines) {
    Host* host = MakeHost();
    bool completed = false;
    auto body = [&]() -> Routine {
        co_await Wait(0.3);
        completed = true;
    };
    const RoutineHandle h = host->StartRoutine(body());
    // The object goes at the end of the first step, before the 0.3 s wait could be over on the
    // third.
    World::Destroy(host->GetObject());
    StepFrames(5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(Routines, CodeRunningWhenItsHostIsDeactivatedGoesOnToItsNextWaitOnly) {
    Host* host = MakeHost();
    std::vector<int> steps;
    auto body = [&]() -> Routine {
        co_await NextFrame();
        // The routine stops its own host while running. A coroutine can only be dropped at a
        // suspension point, so step 1 is still recorded, and the next wait is where it ends.
        host->GetObject()->SetActive(false);
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
    };
    host->StartRoutine(body());
    StepFrames(3);
    EXPECT_EQ(steps, (std::vector<int>{1}));
}

TEST_F(Routines, StartingOnAnInactiveHostIsRefusedWithADiagnostic) {
    LogCapture log;
    Host* host = MakeHost("Sleeper");
    host->GetObject()->SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // The refusal comes before the body gets to run: the handle is empty, nothing was executed,
    // and the log names the host's object.
    const RoutineHandle h = host->StartRoutine(body());
    EXPECT_FALSE(h);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("ROUTINE", "Sleeper"));
}

TEST_F(Routines, StopByHandleAndStopAllOfOneComponent) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    int ticksA1 = 0, ticksA2 = 0, ticksB = 0;
    // The counter is a parameter, which is copied into each coroutine's frame, so one lambda can
    // serve several independent routines.
    auto loop = [](int* counter) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*counter;
        }
    };
    const RoutineHandle a1 = a->StartRoutine(loop(&ticksA1));
    a->StartRoutine(loop(&ticksA2));
    b->StartRoutine(loop(&ticksB));
    StepFrames(2);
    // Stopping by handle leaves the other routine on the same host running. Over three rounds of
    // two frames, the first counter stops at 2, the second at 4 after StopAllRoutines, and B,
    // untouched, reaches 6.
    a->StopRoutine(a1);
    StepFrames(2);
    a->StopAllRoutines();
    StepFrames(2);
    EXPECT_EQ(ticksA1, 2);
    EXPECT_EQ(ticksA2, 4);
    EXPECT_EQ(ticksB, 6);
    a->StopRoutine(a1);  // stopping twice is harmless
}

TEST_F(Routines, NestedRoutinesHandlesConditionsAndOperations) {
    Host* host = MakeHost();
    std::vector<std::string> steps;
    auto child = [&](const char* name) -> Routine {
        steps.push_back(std::string(name) + " begins");
        co_await Wait(0.2);
        steps.push_back(std::string(name) + " ends");
    };
    auto op = std::make_shared<ManualOperation>();
    bool flag = false;
    auto parent = [&]() -> Routine {
        // The nested body starts inside this await, so "first begins" is recorded before any frame
        // has run.
        co_await child("first");
        steps.push_back("after first at " + std::to_string(Time::FrameCount()));
        co_await Until([&] { return flag; });
        steps.push_back("flag at " + std::to_string(Time::FrameCount()));
        co_await op;
        steps.push_back("operation at " + std::to_string(Time::FrameCount()));
    };
    host->StartRoutine(parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"first begins"}));
    StepFrames(2);
    EXPECT_EQ(steps.back(), "after first at 2") << "the caller goes on in the frame the nested routine ends";
    // The condition is false in frame 3, then the flag is set and frame 4 sees it. The operation
    // is still open in frame 5 and done before frame 6, so the two resumes fall on 4 and 6.
    StepFrames(1);
    flag = true;
    StepFrames(1);
    EXPECT_EQ(steps.back(), "flag at 4");
    StepFrames(1);
    op->done = true;
    StepFrames(1);
    EXPECT_EQ(steps.back(), "operation at 6");

    // Waiting on a routine started on another host, by its handle.
    Host* other = MakeHost("Other");
    // Awaiting a handle does not start anything: the routine already runs on its own host, and the
    // waiter only watches for its end, two frames of 0.1 s later.
    const RoutineHandle ending = other->StartRoutine(child("second"));
    bool sawEnd = false;
    auto waiter = [&]() -> Routine {
        co_await ending;
        sawEnd = true;
    };
    host->StartRoutine(waiter());
    StepFrames(1);
    EXPECT_FALSE(sawEnd);
    StepFrames(1);
    EXPECT_TRUE(sawEnd) << "the waiter goes on in the frame the awaited routine ends";
}

TEST_F(Routines, StoppingTheOuterRoutineFreesTheNestedOne) {
    Host* host = MakeHost();
    int freed = 0;
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    };
    bool innerFinished = false;
    auto inner = [&]() -> Routine {
        Guard g{&freed};
        co_await Wait(5);
        innerFinished = true;
    };
    auto outer = [&]() -> Routine {
        Guard g{&freed};
        co_await inner();
    };
    const RoutineHandle h = host->StartRoutine(outer());
    StepFrames(1);
    host->StopRoutine(h);
    // One guard belongs to the outer routine and one to the nested routine it was waiting for, so
    // a single stop must free both.
    EXPECT_EQ(freed, 2);
    // Sixty frames are 6 s, longer than the inner 5 s wait.
    StepFrames(60);
    EXPECT_FALSE(innerFinished);
}

TEST_F(Routines, RoutinesOnSurvivingHostsOutliveSceneLoads) {
    Host* keeper = MakeHost("Loader");
    World::MarkSurviving(keeper->GetObject());
    Host* sceneHost = MakeHost("Menu");
    int keeperTicks = 0, sceneTicks = 0;
    auto loop = [](int* counter) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*counter;
        }
    };
    keeper->StartRoutine(loop(&keeperTicks));
    sceneHost->StartRoutine(loop(&sceneTicks));
    StepFrames(1);
    // The queued load takes effect at the end of the next frame, after routines have resumed. The
    // scene's routine therefore ticks once before the load and once in its frame, while the
    // keeper's counts 1 + 3 = 4.
    World::QueueSceneReplace("GamePlay", {});
    StepFrames(3);
    EXPECT_EQ(sceneTicks, 2) << "the scene's routine ran in the frame of the load, then died with it";
    EXPECT_EQ(keeperTicks, 4);
}

TEST_F(Routines, ARoutineThatThrowsIsStoppedAndLogged) {
    LogCapture log;
    Host* host = MakeHost();
    bool after = false;
    auto body = [&]() -> Routine {
        co_await NextFrame();
        // Thrown while the scheduler resumes the body. StepFrames must still return normally, with
        // the message going to the log.
        throw std::runtime_error("bad content");
        after = true;
    };
    const RoutineHandle h = host->StartRoutine(body());
    StepFrames(2);
    EXPECT_FALSE(after);
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    EXPECT_TRUE(log.Contains("ROUTINE", "bad content"));
}

TEST_F(Routines, DeterministicDriverAdvancesAndRunsUntil) {
    FrameLoop::Advance(1.0, 0.1f);
    EXPECT_EQ(Time::FrameCount(), 10u);
    int frames = 0;
    Host* host = MakeHost();
    auto body = [&]() -> Routine {
        co_await Wait(0.5);
        frames = int(Time::FrameCount());
    };
    host->StartRoutine(body());
    // The 0.5 s wait begins at frame 10 and is over at frame 15, far below the limit of 100, so
    // the result is true. The next call uses up its 3 frames and returns false.
    EXPECT_TRUE(FrameLoop::RunUntil([&] { return frames > 0; }, 100, 0.1f));
    EXPECT_EQ(frames, 15);
    EXPECT_FALSE(FrameLoop::RunUntil([] { return false; }, 3, 0.1f));
    // A long hitch counts as the maximum frame time.
    FrameLoop::Step(5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
}
