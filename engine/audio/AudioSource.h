#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace stage {

template <class T>
class Schema;

// Plays one clip at a time on its object: from the start, looping or once, with a volume that
// can fade. Deactivating the object stops it.
class AudioSource : public Component {
public:
    static void Describe(Schema<AudioSource>& s);
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

    std::shared_ptr<AudioClip> GetClip() const { return clip.Get(); }
    void SetClip(std::shared_ptr<AudioClip> c);
    float GetVolume() const { return volume; }
    void SetVolume(float v);
    bool GetLoop() const { return loop; }
    void SetLoop(bool l) { loop = l; }
    // Play position in seconds; a time outside the clip's length puts it at the start.
    float GetTime() const { return float(_position); }
    void SetTime(float seconds);
    // Moves the volume linearly to `target` over `seconds`.
    void FadeVolume(float target, float seconds);

    // Configuration
    AssetRef<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnEnable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void MixInto(const AudioClip& sound, std::span<float> out, double step);

    bool _playing = false;
    double _position = 0;  // seconds into the clip
    float _fadeTarget = 1;
    float _fadeSpeed = 0;  // volume per second; 0 when not fading
};

}  // namespace stage
