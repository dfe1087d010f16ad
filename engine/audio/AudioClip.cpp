/*
 * Holds sounds as stereo floats, either handed over whole or decoded from an Ogg Vorbis file in
 * memory on demand. FromOgg opens the file once for its rate, channels and length, then closes the
 * decoder and keeps the bytes. The first request for samples reaches DecodeUpTo, which reopens the
 * decoder and appends to _stereo until the end, a failure or the length limit, then frees file and
 * decoder. The decoding state changes inside const methods without a lock, so threads sharing a
 * clip must not read it at the same time.
 */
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

// The read and seek callbacks keep position at or below bytes.size(), so the subtraction in
// ReadMemory cannot wrap.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Follows fread: copies whole items only and returns their count. With 10 bytes left and a size of
// 4, it copies 8 bytes and returns 2; at the end it returns 0.
size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t available = file->bytes.size() - file->position;
    const size_t items = std::min(count, available / size);
    std::memcpy(ptr, file->bytes.data() + file->position, items * size);
    file->position += items * size;
    return items;
}

// SEEK_SET leaves base at 0. A target outside the file returns -1 and does not move the position;
// the exact end is allowed.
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

// The decoder keeps a pointer to file, and file points into bytes, so a Stream must stay at one
// address once open. It lives behind a unique_ptr, and handing that over does not move it.
struct AudioClip::Stream {
    std::vector<uint8_t> bytes;
    MemoryFile file;
    OggVorbis_File vorbis{};
    bool open = false;
    int channels = 0;

    // Starts from byte 0 each time, so it can run again after ov_clear.
    bool Open() {
        file = {bytes, 0};
        // No close callback: the bytes belong to the vector, not to the decoder.
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        open = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) == 0;
        return open;
    }
    ~Stream() {
        if (open) ov_clear(&vorbis);
    }
};

// The members are initialised in declaration order, so both sizes are read before stereo is moved
// away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> stereo)
    : _name(std::move(name)), _sampleRate(sampleRate), _frames(stereo.size() / 2), _decoded(stereo.size() / 2),
      _stereo(std::move(stereo)) {}

// Defined here because the unique_ptr needs the complete Stream to delete it.
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::vector<uint8_t> bytes) {
    auto stream = std::make_unique<Stream>();
    stream->bytes = std::move(bytes);
    if (!stream->Open()) {
        Log::Write("AUDIO", "'" + name + "' is not a readable Ogg Vorbis file");
        return nullptr;
    }
    const vorbis_info* info = ov_info(&stream->vorbis, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        Log::Write("AUDIO", "'" + name + "' has no usable audio stream");
        return nullptr;
    }
    const int rate = int(info->rate);
    const ogg_int64_t total = ov_pcm_total(&stream->vorbis, -1);
    if (total <= 0) {
        Log::Write("AUDIO", "'" + name + "' holds no sound");
        return nullptr;
    }
    const size_t maxFrames = size_t(kMaxSeconds * rate);
    size_t frames = size_t(total);
    // At 44100 Hz the limit is 26,460,000 frames.
    if (frames > maxFrames) {
        Log::Write("AUDIO", "'" + name + "' is longer than the longest sound we play; cut");
        frames = maxFrames;
    }
    stream->channels = info->channels;
    // The decoder is opened again when the clip first sounds; until then only the file is held.
    ov_clear(&stream->vorbis);
    // Keeps the destructor from clearing the decoder twice and tells DecodeUpTo to open it again.
    stream->open = false;
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), rate, {}));
    clip->_frames = frames;
    clip->_stream = std::move(stream);
    return clip;
}

void AudioClip::DecodeUpTo(size_t end) const {
    Stream* stream = _stream.get();
    if (!stream) return;
    if (!stream->open) {
        if (!stream->Open()) {
            Log::Write("AUDIO", "'" + _name + "' could not be decoded");
            // Nothing has been decoded at this point, so the clip becomes empty and later reads
            // return 0.
            _frames = _decoded;
            _stream.reset();
            return;
        }
        // Room for the whole clip at once, so appending does not keep reallocating and copying.
        _stereo.reserve(_frames * 2);
    }
    // A quarter of a second ahead, so a playing clip decodes a few times a second, not every frame.
    const size_t target = std::min(_frames, std::max(end, _decoded + size_t(_sampleRate / 4)));
    bool failed = false, ended = false;
    int section = 0;
    while (_decoded < target) {
        float** pcm = nullptr;
        const long got = ov_read_float(&stream->vorbis, &pcm, 4096, &section);
        if (got == 0) {
            ended = true;
            break;
        }
        if (got < 0) {
            if (got == OV_HOLE) continue;  // a gap in the stream: skip it
            failed = true;
            break;
        }
        // The last block may run past _frames, when the length was cut; the excess is dropped.
        const size_t take = std::min(size_t(got), _frames - _decoded);
        const bool stereo = stream->channels > 1;
        for (size_t i = 0; i < take; ++i) {
            _stereo.push_back(pcm[0][i]);
            // Mono goes to both sides; channels after the second are ignored.
            _stereo.push_back(stereo ? pcm[1][i] : pcm[0][i]);
        }
        _decoded += take;
    }
    if (failed) Log::Write("AUDIO", "'" + _name + "' is damaged; playing what could be decoded");
    // At its end (or where it broke off) the clip is whole: the file and decoder go.
    if (failed || ended || _decoded >= _frames) {
        // The frame count shrinks to what was really decoded, so FrameCount and Length can change
        // during play.
        _frames = _decoded;
        _stream.reset();
    }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) return nullptr;
    std::vector<float> stereo;
    if (channels == 2) {
        // Drops an unpaired last sample: 5 samples become 4, or 2 frames.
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
