#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace stage {

// A decoded sound: interleaved stereo float samples at the clip's own rate.
class AudioClip {
public:
    // Decodes an Ogg Vorbis file held in memory; null (with a diagnostic) when it cannot.
    static std::shared_ptr<AudioClip> FromOgg(std::string name, std::span<const uint8_t> bytes);
    // Mono or stereo samples made in code (tones, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples);

    const std::string& GetName() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    size_t FrameCount() const { return _stereo.size() / 2; }
    // Length in seconds.
    float Length() const { return _sampleRate > 0 ? float(double(FrameCount()) / _sampleRate) : 0.0f; }
    // Left and right sample of frame i (0 past the end).
    float Left(size_t frame) const { return frame < FrameCount() ? _stereo[frame * 2] : 0.0f; }
    float Right(size_t frame) const { return frame < FrameCount() ? _stereo[frame * 2 + 1] : 0.0f; }

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> stereo)
        : _name(std::move(name)), _sampleRate(sampleRate), _stereo(std::move(stereo)) {}

    std::string _name;
    int _sampleRate = 0;
    std::vector<float> _stereo;
};

}  // namespace stage
