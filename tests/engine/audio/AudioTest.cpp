#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"

using namespace stage;

namespace {

std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(stage::testing::TestData("audio/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<AudioClip> Constant(float value, int rate, int frames) {
    return AudioClip::FromSamples("constant", rate, 1, std::vector<float>(size_t(frames), value));
}

}  // namespace

class Audio : public stage::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioMixer::Reset();
    }
    void TearDown() override {
        AudioMixer::Reset();
        EngineFixture::TearDown();
    }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        auto* source = Object::Create("Sound")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
};

TEST_F(Audio, DecodesOggFilesAndRefusesDamagedOnes) {
    const auto beep = ReadFixture("beep.ogg");
    ASSERT_FALSE(beep.empty());
    auto mono = AudioClip::FromOgg("beep", beep);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->SampleRate(), 22050);
    EXPECT_NEAR(mono->Length(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(mono->Left(1000), mono->Right(1000)) << "mono plays on both sides";

    auto stereo = AudioClip::FromOgg("stereo", ReadFixture("stereo.ogg"));
    ASSERT_NE(stereo, nullptr);
    EXPECT_NEAR(stereo->Length(), 0.25f, 0.01f);

    LogCapture log;
    const std::vector<uint8_t> junk(500, 0x5a);
    EXPECT_EQ(AudioClip::FromOgg("junk", junk), nullptr);
    std::vector<uint8_t> cut(beep.begin(), beep.begin() + 60);
    EXPECT_EQ(AudioClip::FromOgg("cut", cut), nullptr);
    EXPECT_TRUE(log.Contains("AUDIO", "junk"));
}

TEST_F(Audio, PlaysOnceOrLoopsAndKeepsTimeWithTheFrames) {
    AudioSource* once = MakeSource(Constant(0.1f, 10000, 5000));  // 0.5 s
    once->Play();
    StepFrames(4);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_NEAR(once->GetTime(), 0.4f, 1e-4);
    StepFrames(1);
    EXPECT_FALSE(once->IsPlaying()) << "a clip played once ends at its length";

    AudioSource* looped = MakeSource(Constant(0.1f, 10000, 5000));
    looped->SetLoop(true);
    looped->Play();
    StepFrames(7);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->GetTime(), 0.2f, 1e-4);

    // A position past the clip puts it at the start; inside it is kept.
    looped->SetTime(0.3f);
    EXPECT_NEAR(looped->GetTime(), 0.3f, 1e-6);
    looped->SetTime(0.7f);
    EXPECT_EQ(looped->GetTime(), 0.0f);

    looped->GetObject()->SetActive(false);
    EXPECT_FALSE(looped->IsPlaying()) << "hiding the object stops its sound";
}

TEST_F(Audio, MixesSourcesWithTheirVolumesAndFadesLinearly) {
    AudioMixer::SetListeningForTests(true);
    AudioSource* a = MakeSource(Constant(0.2f, 48000, 48000));
    AudioSource* b = MakeSource(Constant(0.4f, 24000, 24000));  // resampled to the output rate
    a->Play();
    b->Play();
    b->SetVolume(0.5f);
    FrameLoop::AddHook(FramePhase::RENDER, [] { AudioMixer::Submit(); });
    FrameLoop::Step(0.1f);
    const auto& mix = AudioMixer::LastMixForTests();
    ASSERT_EQ(mix.size(), 4800u * 2);
    EXPECT_NEAR(mix[100], 0.2f + 0.5f * 0.4f, 1e-5);

    a->FadeVolume(0.0f, 0.4f);
    StepFrames(2);
    EXPECT_NEAR(a->GetVolume(), 0.5f, 1e-4);
    StepFrames(2);
    EXPECT_EQ(a->GetVolume(), 0.0f);
    StepFrames(1);
    EXPECT_NEAR(AudioMixer::LastMixForTests()[10], 0.5f * 0.4f, 1e-5);
}

TEST_F(Audio, AnOggClipDecodesOnlyAsItIsPlayedAndGivesTheSameSamplesWhicheverWayItIsRead) {
    const auto beep = ReadFixture("beep.ogg");  // half a second at 22050 per second
    auto played = AudioClip::FromOgg("beep", beep);
    auto read = AudioClip::FromOgg("beep", beep);
    ASSERT_NE(played, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(played->DecodedFrames(), 0u) << "loading reads the headers only";
    EXPECT_NEAR(played->Length(), 0.5f, 0.01f) << "the length is known before decoding";

    // Mixed frame by frame: a tenth of a second of play decodes about that much, never all of it.
    AudioMixer::SetListeningForTests(true);
    AudioSource* source = MakeSource(played);
    source->Play();
    FrameLoop::AddHook(FramePhase::RENDER, [] { AudioMixer::Submit(); });
    FrameLoop::Step(0.1f);
    EXPECT_GE(played->DecodedFrames(), 2205u);
    EXPECT_LT(played->DecodedFrames(), played->FrameCount());
    EXPECT_GT(std::fabs(AudioMixer::LastMixForTests()[2000]), 0.0f) << "the mix has the beep in it";

    // Read backwards from the end (decoding all at once) and forwards as played: the same samples.
    const size_t frames = read->FrameCount();
    const float last = read->Left(frames - 1);
    EXPECT_EQ(read->DecodedFrames(), frames);
    for (size_t i = 0; i < frames; i += 97) EXPECT_FLOAT_EQ(read->Left(i), played->Left(i)) << i;
    EXPECT_FLOAT_EQ(played->Left(frames - 1), last);
    EXPECT_EQ(read->Left(frames + 5), 0.0f);
}
