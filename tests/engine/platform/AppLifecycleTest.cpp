/*
 * Feeds system events to a headless backend and reads from a shared journal what components were
 * told. A test queues events, steps one frame so that they are handled, and then compares the
 * journal or the state of the lifecycle. The same path is followed into the audio mixer, which
 * must fall silent during a pause, and into quitting. A notification from another thread takes a
 * different way, through the main-thread queue, which the test drains itself. Lifecycle, mixer and
 * screen state are static, so the fixture and the tests reset them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/Backend.h"
#include "engine/core/Object.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ScreenSleep.h"
#include "support/EngineFixture.h"

using namespace stage;
using stage::testing::EngineFixture;

namespace {

// Writes "pause", "resume" and "quit" as the application notifications reach it.
class LifecycleProbe : public Component {
public:
    // The journal is borrowed, so the vector must outlive the component. Several probes may write
    // to the same one.
    explicit LifecycleProbe(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    void OnApplicationPause(bool paused) override { _journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { _journal->push_back("quit"); }

private:
    std::vector<std::string>* _journal;
};

// `SDL_PushEvent` returns 1 when the event was queued, 0 when it was filtered out and a negative
// number on error. A failed `ASSERT` leaves only this helper; the calling test carries on with the
// failure recorded.
void PushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

}  // namespace

class AppLifecycleTest : public EngineFixture {
protected:
    // State left from an earlier test is cleared first. The backend is running before the
    // lifecycle is installed, and the listener comes last, so its journal holds only what the test
    // causes.
    void SetUp() override {
        EngineFixture::SetUp();
        AppLifecycle::Reset();
        ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 64, 64}));
        AppLifecycle::Install();
        Object::Create("Listener")->AddComponent<LifecycleProbe>(&journal);
    }
    // Teardown goes the other way round: the lifecycle is uninstalled while the backend is still
    // running, and the base fixture goes last.
    void TearDown() override {
        AppLifecycle::Uninstall();
        AppLifecycle::Reset();
        AudioMixer::Reset();
        Backend::Stop();
        EngineFixture::TearDown();
    }
};

TEST_F(AppLifecycleTest, BackgroundAndMinimisePauseOnceAndComingBackResumesOnce) {
    struct Case {
        std::vector<Uint32> appEvents;   // SDL_APP_* events, or 0 for a window event below
        std::vector<Uint8> windowEvents;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{SDL_APP_WILLENTERBACKGROUND}, {}, {"pause"}},
        {{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}, {}, {"pause", "resume"}},
        {{}, {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {"pause", "resume"}},
        // Minimised and then sent to the background: still one pause.
        {{SDL_APP_WILLENTERBACKGROUND}, {SDL_WINDOWEVENT_MINIMIZED}, {"pause"}},
        // Focus alone does not pause a desktop game; a resume without a pause is nothing.
        {{SDL_APP_DIDENTERFOREGROUND}, {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // The first case ends paused. Without this reset the next case's background event would
        // find the game paused already and write no "pause".
        AppLifecycle::Reset();
        // App events are queued before window events, whatever the case, so the second list always
        // follows the first.
        for (Uint32 type : c.appEvents) PushAppEvent(type);
        for (Uint8 which : c.windowEvents) PushWindowEvent(which);
        // One frame handles all the queued events, so a pause and a resume arriving together must
        // both be delivered.
        StepFrames(1);
        EXPECT_EQ(journal, c.expected) << "case " << (&c - cases);
    }
}

TEST_F(AppLifecycleTest, SoundIsSilentWhilePausedAndKeepsItsVolume) {
    AudioMixer::SetMasterVolume(0.6f);
    PushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    StepFrames(1);
    EXPECT_TRUE(AppLifecycle::IsPaused());
    EXPECT_TRUE(AudioMixer::IsPaused());
    AudioMixer::SetMasterVolume(0.4f);  // the settings slider moved while away
    PushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    StepFrames(1);
    EXPECT_FALSE(AppLifecycle::IsPaused());
    EXPECT_FALSE(AudioMixer::IsPaused());
    // The volume set during the pause must be the one that counts afterwards. Saving 0.6 on pause
    // and writing it back on resume would fail here.
    EXPECT_FLOAT_EQ(AudioMixer::MasterVolume(), 0.4f);
    AudioMixer::Reset();
}

TEST_F(AppLifecycleTest, QuitFromTheSystemIsSentOnceEvenWhenTheLauncherQuitsToo) {
    PushAppEvent(SDL_QUIT);
    StepFrames(1);
    EXPECT_TRUE(Backend::QuitRequested());
    EXPECT_TRUE(AppLifecycle::QuitSent());
    // The system's quit has already been sent to the components, so this second request must add
    // nothing to the journal.
    AppLifecycle::Quit();
    EXPECT_EQ(journal, std::vector<std::string>{"quit"});
}

TEST_F(AppLifecycleTest, EventsFromAnotherThreadArriveOnTheMainThreadNextFrame) {
    // With the fixture's listener this makes two probes on one journal, so a single pause is
    // written twice.
    Object::Create("Watcher")->AddComponent<LifecycleProbe>(&journal);
    std::thread other([] { Backend::NotifyLifecycle(LifecycleEvent::ENTER_BACKGROUND); });
    // Joining first makes sure that the notification has been given. The journal is still empty
    // after that, which shows that the call only queued the work and ran no component on the other
    // thread.
    other.join();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(AppLifecycle::IsPaused());
    // The main-thread queue is drained by the runtime's hook; drain it as the frame would.
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "pause"}));
}

TEST_F(AppLifecycleTest, NeverSleepKeepsTheScreenSaverOffWhileVideoRuns) {
    ScreenSleep::SetNeverSleep(true);
    EXPECT_TRUE(ScreenSleep::IsNeverSleep());
    EXPECT_FALSE(ScreenSleep::IsScreenSaverAllowed());
    ScreenSleep::SetNeverSleep(false);
    EXPECT_TRUE(ScreenSleep::IsScreenSaverAllowed());
    // Restarting the output forgets the system's state; Apply puts the choice back.
    ScreenSleep::SetNeverSleep(true);
    Backend::Stop();
    ASSERT_TRUE(Backend::Start({BackendOptions::Kind::HEADLESS, 64, 64}));
    ScreenSleep::Apply();
    EXPECT_FALSE(ScreenSleep::IsScreenSaverAllowed());
    // The choice is static and outlives the backend, so it is put back for the tests that follow.
    ScreenSleep::SetNeverSleep(false);
}
