/*
 * Stores a conversation's clips as asset references and converts them to and from clip pointers
 * one for one, so a clip's index stays its line's index.
 */
#include "game/story/ConversationAudio.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"

namespace hog {

void ConversationAudio::Describe(stage::Schema<ConversationAudio>& s) { s.Field("audios", &ConversationAudio::audios); }

std::vector<std::shared_ptr<stage::AudioClip>> ConversationAudio::GetClips() const {
    std::vector<std::shared_ptr<stage::AudioClip>> clips;
    clips.reserve(audios.size());
    for (const auto& clip : audios) clips.push_back(clip.Get());
    return clips;
}

void ConversationAudio::SetClips(std::vector<std::shared_ptr<stage::AudioClip>> clips) {
    audios.clear();
    for (auto& clip : clips) {
        // The reference is added before it is set, so a null clip still takes its line's place.
        audios.emplace_back();
        audios.back().Set(std::move(clip));
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ConversationAudio, "ConversationAudio")
