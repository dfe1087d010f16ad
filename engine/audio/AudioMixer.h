#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace stage {

// Mixes every playing source into one stereo stream, a frame's worth at a time, and queues it to
// the sound device. Play positions advance with the game's frames, not with the device, so a
// headless run hears nothing but keeps the same timing.
class AudioMixer {
public:
    static constexpr int kOutputRate = 48000;

    // Opens the default output device; false when there is none (sources still keep time).
    static bool OpenDevice();
    static void CloseDevice();
    static bool IsDeviceOpen();

    // Output frames this game frame covers (carries the fraction so no time is lost).
    static int FramesThisFrame();
    // True when sources should render samples (a device is open, or a test listens).
    static bool IsMixing();
    // This frame's stereo mix buffer, zeroed at its first use in the frame.
    static std::span<float> FrameBuffer();
    // Hands this frame's mix to the device (the frame loop's render phase).
    static void Submit();

    // While the game is in the background the device is silent; sources keep their state.
    static void SetPaused(bool paused);
    static bool IsPaused();

    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Tests: keep mixing without a device, and read the last frame's mix.
    static void SetListeningForTests(bool listening);
    static const std::vector<float>& LastMixForTests();
    static void Reset();
};

}  // namespace stage
