#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace stage {

// A sound: interleaved stereo float samples at the clip's own rate. An Ogg Vorbis clip reads
// only its headers when it loads (rate, channels, length) and decodes its samples as they are
// first played, a little ahead, keeping them for the next play or loop: a scene's many voices
// and effects cost nothing until they sound.
class AudioClip {
public:
    // From an Ogg Vorbis file held in memory (kept until the clip is decoded); null (with a
    // diagnostic) when its headers cannot be read.
    static std::shared_ptr<AudioClip> FromOgg(std::string name, std::vector<uint8_t> bytes);
    static std::shared_ptr<AudioClip> FromOgg(std::string name, std::span<const uint8_t> bytes) {
        return FromOgg(std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Mono or stereo samples made in code (tones, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& GetName() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    // From the file's headers until the clip is decoded to its end (a damaged file may end early).
    size_t FrameCount() const { return _frames; }
    // Length in seconds.
    float Length() const { return _sampleRate > 0 ? float(double(_frames) / _sampleRate) : 0.0f; }
    // Makes sure the frames before `end` are decoded (a mixer asks before it reads them).
    void Prepare(size_t end) const {
        if (end > _decoded && _decoded < _frames) DecodeUpTo(end);
    }
    // Left and right sample of frame i (0 past the end).
    float Left(size_t frame) const { return Ready(frame) ? _stereo[frame * 2] : 0.0f; }
    float Right(size_t frame) const { return Ready(frame) ? _stereo[frame * 2 + 1] : 0.0f; }
    // Frames decoded so far.
    size_t DecodedFrames() const { return _decoded; }

private:
    struct Stream;
    AudioClip(std::string name, int sampleRate, std::vector<float> stereo);
    bool Ready(size_t frame) const {
        if (frame >= _frames) return false;
        Prepare(frame + 1);
        return frame < _decoded;
    }
    void DecodeUpTo(size_t end) const;

    std::string _name;
    int _sampleRate = 0;
    mutable size_t _frames = 0;
    mutable size_t _decoded = 0;
    mutable std::vector<float> _stereo;
    mutable std::unique_ptr<Stream> _stream;  // the file and its decoder until decoded to the end
};

}  // namespace stage
