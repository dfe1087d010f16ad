/*
 * Plays one fire clip at start on its own source, and steps through a list of rock clips on
 * whatever source the caller passes in. The position in the list is kept between calls and moves
 * on only when a clip is handed to a source.
 */
#include "game/sound/BoilerAudio.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "game/sound/SoundSwitches.h"

namespace hog {

void BoilerAudio::Describe(stage::Schema<BoilerAudio>& s) {
    s.Field("_audioSource", &BoilerAudio::_audioSource);
    s.Field("_fireClip", &BoilerAudio::_fireClip);
    s.Field("_rockClips", &BoilerAudio::_rockClips);
    s.State("_rockClipIndex", &BoilerAudio::_rockClipIndex);
}

void BoilerAudio::Start() {
    stage::AudioSource* source = _audioSource.Get();
    if (!source || !SoundSwitches::IsSoundOn()) return;
    source->SetClip(_fireClip.Get());
    source->SetLoop(false);
    source->Play();
}

// Leaves _rockClipIndex as it is; if the new list is shorter, the next PlayRockClip wraps the
// index.
void BoilerAudio::SetRockClips(const std::vector<std::shared_ptr<stage::AudioClip>>& clips) {
    _rockClips.clear();
    for (const auto& clip : clips) {
        stage::AssetRef<stage::AudioClip> ref;
        ref.Set(clip);
        _rockClips.push_back(std::move(ref));
    }
}

void BoilerAudio::PlayRockClip(stage::AudioSource* source) {
    // Wrapping before use lets the stored index equal the size: with 3 clips it reads 3 after the
    // third play, and the next call goes back to 0.
    if (_rockClipIndex >= int(_rockClips.size())) _rockClipIndex = 0;
    if (!SoundSwitches::IsSoundOn() || !source || _rockClips.empty()) return;
    source->SetClip(_rockClips[size_t(_rockClipIndex)].Get());
    ++_rockClipIndex;
    source->Play();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BoilerAudio, "BoilerAudio")
