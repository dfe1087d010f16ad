// Audio clips by resource path: "<path>.ogg", else "<path>.wav".
#include <SDL.h>

#include <cstring>
#include <typeindex>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace stage {

namespace {

// Lets SDL parse the WAV from memory, converts a copy to 32-bit float and hands the samples to
// AudioClip. Returns null, after logging, when the parsing or the conversion fails.
std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, whether or not the load works.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Log::Write("AUDIO", "'" + name + "' is not a readable WAV file");
        return nullptr;
    }
    // Converted to float samples at the file's own rate; the mixer resamples.
    SDL_AudioCVT cvt;
    std::shared_ptr<AudioClip> clip;
    const int channels = spec.channels >= 2 ? 2 : 1;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Uint8(channels), spec.freq) >= 0) {
        // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of
        // 8-bit mono grow to 4000 bytes, which are 1000 floats.
        std::vector<Uint8> work(size_t(length) * size_t(cvt.len_mult));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = int(length);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            // Without a conversion len_cvt holds no result, so the input length counts.
            const size_t bytesOut = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
            std::vector<float> samples(bytesOut / sizeof(float));
            std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
            clip = AudioClip::FromSamples(name, spec.freq, channels, std::move(samples));
        }
    }
    SDL_FreeWAV(buffer);
    if (!clip) Log::Write("AUDIO", "'" + name + "' could not be converted");
    return clip;
}

// An .ogg that can be read wins: the .wav is then not tried, even if the .ogg gives no clip.
std::shared_ptr<void> LoadClip(const std::string& path) {
    std::string why;
    if (auto ogg = Resources::ReadFile(path, ".ogg", &why)) return AudioClip::FromOgg(ogg->path, std::move(ogg->bytes));
    if (auto wav = Resources::ReadFile(path, ".wav", &why)) return FromWav(wav->path, wav->bytes);
    return nullptr;
}

// Tries the same extensions as LoadClip, so the two must change together. True means that a file
// was read, not that it decodes.
bool ClipExists(const std::string& path) {
    std::string why;
    return Resources::ReadFile(path, ".ogg", &why).has_value() || Resources::ReadFile(path, ".wav", &why).has_value();
}

[[maybe_unused]] const bool sRegistered = [] {
    Resources::RegisterKindResolver(typeid(AudioClip), LoadClip, ClipExists);
    return true;
}();

}  // namespace

}  // namespace stage
