#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"

namespace stage {
class AudioClip;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The voice of one conversation: a clip per line, in line order.
class ConversationAudio : public stage::DataAsset {
public:
    static void Describe(stage::Schema<ConversationAudio>& s);

    // The clips that load, in line order; a clip that does not load stays in its place as none.
    std::vector<std::shared_ptr<stage::AudioClip>> GetClips() const;
    size_t GetCount() const { return audios.size(); }
    void SetClips(std::vector<std::shared_ptr<stage::AudioClip>> clips);

private:
    std::vector<stage::AssetRef<stage::AudioClip>> audios;
};

}  // namespace hog
