/*
 * Checks which audio sources play under given sound switches, chapter data and timer states. The
 * fixture writes two small chapter files to a temporary folder, adds it to the resource roots and
 * starts the sounds for a chosen chapter; the tests then read the state of the sources that the
 * component drives. Switches that decide the start have to be set before StartEpisodeSounds,
 * because the choice between music and ambient loop is already made when it returns. The last test
 * covers a boiler's rock sounds with clips made in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/episode/Timer.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/SettingsDialog.h"
#include "game/sound/BoilerAudio.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace hog {
namespace {

constexpr float FRAME = 1.0f / 60;

// Gives null when the child or its component is missing. The tests dereference the result at once,
// so the names passed in have to match the children of the Sound/GameplaySounds template.
stage::AudioSource* Source(const stage::Object& sounds, const std::string& name) {
    const stage::Object* child = sounds.FindChild(name);
    return child ? child->GetComponent<stage::AudioSource>() : nullptr;
}

// The episode scene's real sound component (its template and rendered clips) over a test
// package whose chapter 0 has no ambient loop and chapter 1 has one.
class SoundComponents : public testing::GameFixture {
protected:
    // The chapter files are on disk before SetRoots names their folder, and the roots are in place
    // before the packages controller is made, so whatever reads chapter data finds both files.
    void SetUp() override {
        GameFixture::SetUp();
        const std::filesystem::path chapters = _extra / "languages/en/Test/ChaptersInfo";
        std::filesystem::create_directories(chapters);
        std::ofstream(chapters / "Chapter_0.asset.json") << R"({"type": "ChapterInfo", "maxEpisodesCount": 8})";
        std::ofstream(chapters / "Chapter_1.asset.json")
            << R"({"type": "ChapterInfo", "maxEpisodesCount": 8, "ambientSound": "sounds/ambient/room_tone"})";
        stage::Resources::SetRoots({stage::testing::SourceDir() + "/assets/resources",
                                    std::string(HOG_BINARY_DIR) + "/generated/resources", _extra.Path()});
        stage::Object::Create("ProgressManager")->AddComponent<ProgressManager>();
        MakePackagesController();
    }

    // The scene flow on this chapter, then the episode's sounds started as the scene starts them.
    stage::Object* StartEpisodeSounds(int chapter) {
        // The chapter number is stored first, since the sounds choose between music and ambient
        // loop from the chapter being played. The frame at the end lets the new components start;
        // without it the tests would look at sources before the start logic had run.
        ProgressManager::SetLastPlayedChapterNumber(chapter, part1.get());
        stage::Object::Create("LevelLoaderManager")->AddComponent<LevelLoaderManager>();
        stage::Object* sounds = stage::Resources::Instantiate("Sound/GameplaySounds");
        stage::FrameLoop::Step(FRAME);
        return sounds;
    }

    TemporaryFolder _extra;
};

TEST_F(SoundComponents, EffectsObeyTheSoundSwitchAtEveryPlayWhileMusicIgnoresIt) {
    struct Case {
        int soundState;
        bool effectHeard;
    };
    // With state 1 the three effects are heard and the flipped switch (1 - 1 = 0) silences the
    // magnifier hint; with state 0 the effects are silent and the flip to 1 lets the hint play.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        GamePreferences::Set(PrefKeys::SOUND_STATE, c.soundState);
        GamePreferences::Set(PrefKeys::MUSIC_STATE, 1);
        stage::Object* sounds = StartEpisodeSounds(0);
        ASSERT_NE(sounds, nullptr);
        SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
        ASSERT_NE(sfx, nullptr);
        sfx->PlayCollectSound();
        sfx->PlayClickSound();
        sfx->PlayToolIsUsedSound();
        EXPECT_EQ(Source(*sounds, "collectSound")->IsPlaying(), c.effectHeard) << c.soundState;
        EXPECT_EQ(Source(*sounds, "clickSound")->IsPlaying(), c.effectHeard) << c.soundState;
        EXPECT_EQ(Source(*sounds, "toolUsed")->IsPlaying(), c.effectHeard) << c.soundState;
        EXPECT_TRUE(sfx->GetBackgroundMusic()->IsPlaying()) << "music is not an effect";
        // The switch is read at the play, not remembered from the start.
        GamePreferences::Set(PrefKeys::SOUND_STATE, 1 - c.soundState);
        // Stopping the source first makes the next check depend on the new play alone, whatever
        // the source was doing before.
        Source(*sounds, "magnifierHintSound")->Stop();
        sfx->PlayMagnifierHintSound();
        EXPECT_EQ(Source(*sounds, "magnifierHintSound")->IsPlaying(), !c.effectHeard);
        stage::World::Destroy(sounds);
        stage::FrameLoop::Step(FRAME);
    }
}

TEST_F(SoundComponents, TheVoicePlaysOnlyWithTheVoiceOverSwitchOn) {
    auto clip = stage::AudioClip::FromSamples("line", 8000, 1, std::vector<float>(8000, 0.1f));
    for (const int state : {1, 0}) {
        GamePreferences::Set(PrefKeys::VOICEOVER_STATE, state);
        stage::Object* sounds = StartEpisodeSounds(0);
        SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
        sfx->PlayAudioClip(clip);
        EXPECT_EQ(sfx->GetVoiceover()->IsPlaying(), state == 1) << state;
        stage::World::Destroy(sounds);
        stage::FrameLoop::Step(FRAME);
    }
}

TEST_F(SoundComponents, AChapterWithAnAmbientPlaysOnlyTheLoopAndTheVictoryLowersItToATenth) {
    stage::Object* sounds = StartEpisodeSounds(1);
    SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
    stage::AudioSource* ambient = sfx->GetAmbient();
    ASSERT_NE(ambient, nullptr);
    EXPECT_TRUE(ambient->IsPlaying());
    EXPECT_TRUE(ambient->GetLoop());
    // 0.3 is the loop's normal level here. The later 0.1 is an absolute volume, a tenth of full
    // volume, and not a tenth of 0.3, which would be 0.03.
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.3f);
    EXPECT_EQ(ambient->GetClip()->GetName().find("room_tone") != std::string::npos, true) << ambient->GetClip()->GetName();
    EXPECT_FALSE(sfx->GetBackgroundMusic()->IsPlaying()) << "the loop takes the music's place";
    sfx->PlayVictoryDialogWithCoinsSound();
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.1f);
    EXPECT_TRUE(Source(*sounds, "victoryDialogWithCoinsSound")->IsPlaying());
    // A second start (settings saved) makes no second loop.
    sfx->PlayBackgroundSound();
    EXPECT_EQ(sfx->GetAmbient(), ambient);
    EXPECT_FALSE(sfx->GetBackgroundMusic()->IsPlaying());
}

TEST_F(SoundComponents, AChapterWithoutAnAmbientPlaysTheMusicAndTheVictoryHalvesIt) {
    StartEpisodeSounds(0);
    SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
    // Without an ambientSound entry there is no ambient source at all, so callers of GetAmbient
    // have to expect null.
    EXPECT_EQ(sfx->GetAmbient(), nullptr);
    stage::AudioSource* music = sfx->GetBackgroundMusic();
    EXPECT_TRUE(music->IsPlaying());
    sfx->PlayVictoryDialogSound();
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.5f);
}

TEST_F(SoundComponents, MusicOffSilencesMusicAndAmbientAtTheStart) {
    GamePreferences::Set(PrefKeys::MUSIC_STATE, 0);
    StartEpisodeSounds(1);
    SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
    EXPECT_FALSE(sfx->GetBackgroundMusic()->IsPlaying());
    // Null and not merely stopped: with music off the ambient source is not created.
    EXPECT_EQ(sfx->GetAmbient(), nullptr);
}

TEST_F(SoundComponents, TheLowTimeLoopRunsFromTwentySecondsUntilTimeIsAddedAboveThem) {
    StartEpisodeSounds(0);
    SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
    Timer* timer = stage::Object::Create("Timer")->AddComponent<Timer>();
    stage::FrameLoop::Step(FRAME);
    // Half a frame above the limit, so the next step of 1/60 s carries the countdown from about
    // 20.008 to about 19.992 and across 20 s.
    timer->SetTimerTime(20.0f + FRAME / 2);
    stage::FrameLoop::Step(FRAME);
    EXPECT_TRUE(sfx->GetTimeIsRunningOut()->IsPlaying()) << "at 20 s the warning starts";
    EXPECT_TRUE(sfx->GetTimeIsRunningOut()->GetLoop());
    timer->AddSeconds(30);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(sfx->GetTimeIsRunningOut()->IsPlaying()) << "adding 30 s stops it";
    timer->SetTimerTime(5);
    stage::FrameLoop::Step(FRAME);
    EXPECT_TRUE(sfx->GetTimeIsRunningOut()->IsPlaying());
    // Pause, continue and subtract are each checked without a frame in between, so the loop has to
    // react inside those calls and not in the next update.
    timer->PauseTimer();
    EXPECT_FALSE(sfx->GetTimeIsRunningOut()->IsPlaying()) << "a paused timer is quiet";
    timer->ContinueTimer();
    EXPECT_TRUE(sfx->GetTimeIsRunningOut()->IsPlaying());
    timer->SubtractSeconds(10);
    EXPECT_FALSE(sfx->GetTimeIsRunningOut()->IsPlaying()) << "subtracted to zero";
    // With effects off the warning stays silent.
    GamePreferences::Set(PrefKeys::SOUND_STATE, 0);
    timer->SetTimerTime(10);
    stage::FrameLoop::Step(FRAME);
    EXPECT_FALSE(sfx->GetTimeIsRunningOut()->IsPlaying());
}

TEST_F(SoundComponents, SavingSettingsWithMusicOffAlsoSilencesAVoiceLine) {
    StartEpisodeSounds(0);
    SFXPlayingGameplaySounds* sfx = SFXPlayingGameplaySounds::Instance.Get();
    sfx->PlayAudioClip(stage::AudioClip::FromSamples("line", 8000, 1, std::vector<float>(8000, 0.1f)));
    // Asserted first, because the silence expected after saving means nothing unless the voice was
    // playing before.
    ASSERT_TRUE(sfx->GetVoiceover()->IsPlaying());
    stage::Object* settings = stage::Object::Create("Settings");
    auto* dialog = settings->AddComponent<SettingsDialog>();
    stage::FrameLoop::Step(FRAME);
    // The click turns the music switch over, and the save stores it and applies it to the running
    // sounds. Music is on at this point, so one click means off and a second one means on again.
    dialog->MusicSwitchClicked();
    dialog->SaveButtonClicked();
    EXPECT_EQ(GamePreferences::Get(PrefKeys::MUSIC_STATE), 0);
    EXPECT_FALSE(sfx->GetBackgroundMusic()->IsPlaying());
    EXPECT_FALSE(sfx->GetVoiceover()->IsPlaying());
    // Music back on starts it again at once.
    dialog->MusicSwitchClicked();
    dialog->SaveButtonClicked();
    EXPECT_TRUE(sfx->GetBackgroundMusic()->IsPlaying());
}

TEST_F(SoundComponents, RockClipsPlayInTurnAndStayQuietWithEffectsOff) {
    stage::Object* boiler = stage::Object::Create("Boiler");
    auto* source = boiler->AddComponent<stage::AudioSource>();
    auto* audio = boiler->AddComponent<BoilerAudio>();
    std::vector<std::shared_ptr<stage::AudioClip>> rocks;
    // Each clip carries its number in its name, so the order of play can be read back from the
    // source.
    for (int i = 0; i < 3; ++i) {
        rocks.push_back(stage::AudioClip::FromSamples("rock_" + std::to_string(i), 8000, 1, std::vector<float>(800, 0.2f)));
    }
    audio->SetRockClips(rocks);
    std::vector<std::string> heard;
    // The plays go through rock_0, rock_1, rock_2 and then start over; the fourth one (i = 3)
    // shows the wrap back to rock_0.
    for (int i = 0; i < 5; ++i) {
        audio->PlayRockClip(source);
        heard.push_back(source->GetClip() ? source->GetClip()->GetName() : "");
    }
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_NE(heard[0].find("rock_0"), std::string::npos) << heard[0];
    EXPECT_NE(heard[1].find("rock_1"), std::string::npos) << heard[1];
    EXPECT_NE(heard[2].find("rock_2"), std::string::npos) << heard[2];
    EXPECT_NE(heard[3].find("rock_0"), std::string::npos) << heard[3];
    GamePreferences::Set(PrefKeys::SOUND_STATE, 0);
    // The source may still be playing the last rock, so it is stopped before the call that has to
    // stay silent.
    source->Stop();
    audio->PlayRockClip(source);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace hog
