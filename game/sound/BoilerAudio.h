#pragma once
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class AudioSource;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The boiler-rocks minigame's sounds: the fire once when it starts, and the rock clips in turn
// (0, 1, 2, 0, ...) while the player drags the poker, all under the effects switch.
class BoilerAudio : public stage::Component {
public:
    static void Describe(stage::Schema<BoilerAudio>& s);

    void PlayRockClip(stage::AudioSource* source);
    int GetRockClipIndex() const { return _rockClipIndex; }
    // Set in code (tests, tools).
    void SetRockClips(const std::vector<std::shared_ptr<stage::AudioClip>>& clips);

protected:
    void Start() override;

private:
    stage::Ref<stage::AudioSource> _audioSource;
    stage::AssetRef<stage::AudioClip> _fireClip;
    std::vector<stage::AssetRef<stage::AudioClip>> _rockClips;
    int _rockClipIndex = 0;
};

}  // namespace hog
