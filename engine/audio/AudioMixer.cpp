/*
 * Keeps one shared stereo buffer per game frame and queues it to an SDL device. The first call in
 * a frame that needs the buffer sizes it from the unscaled frame time and zeroes it; sources then
 * add their samples, and Submit applies the volume, clips and queues the result. Sources must
 * therefore have mixed before Submit runs. The state is global and has no lock, so calls belong on
 * one thread.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace stage {

namespace {

// More than this much queued audio means the game ran faster than real time (headless, or a
// catch-up): drop instead of building an ever longer delay.
constexpr double kMaxQueuedSeconds = 0.25;

// The all-ones framesFor stands for no frame yet, so the first PrepareFrame does its work.
struct MixerState {
    SDL_AudioDeviceID device = 0;
    int hookId = 0;
    bool listening = false;
    float masterVolume = 1;
    bool paused = false;
    uint64_t framesFor = ~uint64_t(0);  // game frame the counts and buffer belong to
    int frames = 0;
    double carry = 0;
    std::vector<float> buffer;
    std::vector<float> lastMix;
};

// Never deleted, so it remains usable while other static objects are destroyed at exit.
MixerState& M() {
    static MixerState* state = new MixerState;
    return *state;
}

// Repeated calls within one game frame do nothing, which keeps what sources have already mixed.
void PrepareFrame() {
    MixerState& m = M();
    if (m.framesFor == Time::FrameCount()) return;
    m.framesFor = Time::FrameCount();
    const double exact = double(Time::UnscaledDeltaTime()) * AudioMixer::kOutputRate + m.carry;
    // The fraction moves on to the next frame: at 333.4 samples per frame the counts go 333, 333,
    // 334. The tiny addition stops a sum just under a whole number from losing a sample.
    m.frames = int(std::floor(exact + 1e-9));
    m.carry = exact - m.frames;
    m.buffer.assign(size_t(m.frames) * 2, 0.0f);
}

}  // namespace

bool AudioMixer::OpenDevice() {
    MixerState& m = M();
    if (m.device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("AUDIO", std::string("no sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // With 0 for allowed changes, SDL converts to the hardware's format itself, so the mix can
    // stay 48 kHz stereo float.
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m.device) {
        Log::Write("AUDIO", std::string("no sound device: ") + SDL_GetError());
        return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(m.device, 0);
    m.hookId = FrameLoop::AddHook(FramePhase::RENDER, [] { AudioMixer::Submit(); });
    return true;
}

void AudioMixer::CloseDevice() {
    MixerState& m = M();
    if (m.hookId) FrameLoop::RemoveHook(m.hookId);
    m.hookId = 0;
    if (m.device) SDL_CloseAudioDevice(m.device);
    m.device = 0;
}

bool AudioMixer::IsDeviceOpen() { return M().device != 0; }

int AudioMixer::FramesThisFrame() {
    PrepareFrame();
    return M().frames;
}

bool AudioMixer::IsMixing() { return M().device != 0 || M().listening; }

// The span is valid for this frame only; the next frame's resize may move the buffer.
std::span<float> AudioMixer::FrameBuffer() {
    PrepareFrame();
    return M().buffer;
}

void AudioMixer::Submit() {
    MixerState& m = M();
    // In a frame where no source asked for the buffer this supplies silence, instead of the
    // previous mix again.
    PrepareFrame();
    // Scales in place, so Submit must run once per frame; a second call would apply the volume
    // twice.
    for (float& s : m.buffer) s = std::clamp(s * m.masterVolume, -1.0f, 1.0f);
    if (m.listening) m.lastMix = m.buffer;
    if (!m.device || m.buffer.empty() || m.paused) return;
    // One second is 384,000 bytes, so the limit is reached at 96,000 queued bytes.
    const double queued = double(SDL_GetQueuedAudioSize(m.device)) / (sizeof(float) * 2 * kOutputRate);
    if (queued > kMaxQueuedSeconds) return;
    SDL_QueueAudio(m.device, m.buffer.data(), Uint32(m.buffer.size() * sizeof(float)));
}

void AudioMixer::SetPaused(bool paused) {
    MixerState& m = M();
    m.paused = paused;
    if (m.device) {
        // Without this, sound queued before the pause would still play on resume.
        if (paused) SDL_ClearQueuedAudio(m.device);
        SDL_PauseAudioDevice(m.device, paused ? 1 : 0);
    }
}

bool AudioMixer::IsPaused() { return M().paused; }

void AudioMixer::SetMasterVolume(float volume) { M().masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float AudioMixer::MasterVolume() { return M().masterVolume; }

void AudioMixer::SetListeningForTests(bool listening) { M().listening = listening; }
const std::vector<float>& AudioMixer::LastMixForTests() { return M().lastMix; }

// Leaves the device and its hook as they are; only mixing state returns to its defaults.
void AudioMixer::Reset() {
    MixerState& m = M();
    m.listening = false;
    m.masterVolume = 1;
    m.paused = false;
    m.framesFor = ~uint64_t(0);
    m.frames = 0;
    m.carry = 0;
    m.buffer.clear();
    m.lastMix.clear();
}

}  // namespace stage
