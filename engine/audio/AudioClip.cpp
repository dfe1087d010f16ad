#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace stage {

namespace {

// Longest sound we agree to decode: music loops are about a minute; this bounds memory for a
// damaged or hostile file that claims to be endless.
constexpr double kMaxSeconds = 10 * 60;

struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t available = file->bytes.size() - file->position;
    const size_t items = std::min(count, available / size);
    std::memcpy(ptr, file->bytes.data() + file->position, items * size);
    file->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = ogg_int64_t(file->position);
    if (whence == SEEK_END) base = ogg_int64_t(file->bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(file->bytes.size())) return -1;
    file->position = size_t(target);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->position); }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::span<const uint8_t> bytes) {
    MemoryFile file{bytes, 0};
    OggVorbis_File vorbis;
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
        Log::Write("AUDIO", "'" + name + "' is not a readable Ogg Vorbis file");
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        ov_clear(&vorbis);
        Log::Write("AUDIO", "'" + name + "' has no usable audio stream");
        return nullptr;
    }
    const int channels = info->channels;
    const int rate = int(info->rate);
    const size_t maxFrames = size_t(kMaxSeconds * rate);
    std::vector<float> stereo;
    int section = 0;
    bool failed = false;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) {
            if (frames == OV_HOLE) continue;  // a gap in the stream: skip it
            failed = true;
            break;
        }
        for (long i = 0; i < frames; ++i) {
            const float left = pcm[0][i];
            const float right = channels > 1 ? pcm[1][i] : left;
            stereo.push_back(left);
            stereo.push_back(right);
        }
        if (stereo.size() / 2 > maxFrames) {
            Log::Write("AUDIO", "'" + name + "' is longer than the longest sound we play; cut");
            stereo.resize(maxFrames * 2);
            break;
        }
    }
    ov_clear(&vorbis);
    if (failed && stereo.empty()) {
        Log::Write("AUDIO", "'" + name + "' could not be decoded");
        return nullptr;
    }
    if (failed) Log::Write("AUDIO", "'" + name + "' is damaged; playing what could be decoded");
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), rate, std::move(stereo)));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) return nullptr;
    std::vector<float> stereo;
    if (channels == 2) {
        samples.resize(samples.size() / 2 * 2);
        stereo = std::move(samples);
    } else {
        stereo.reserve(samples.size() * 2);
        for (float s : samples) {
            stereo.push_back(s);
            stereo.push_back(s);
        }
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(stereo)));
}

}  // namespace stage
