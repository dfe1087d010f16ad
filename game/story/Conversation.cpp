/*
 * Describes the conversation asset and works out the two things it does not hold directly: the
 * speaker's name for each line in the player's language, and the clips that voice the lines. Names
 * are looked up from order through the character assets and kept in localizedNames. Voices come
 * from the asset's own set or else from the content loader, under a name that can carry a stored
 * choice.
 */
#include "game/story/Conversation.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/text/NumberFormat.h"
#include "game/content/AssetLoader.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/story/CharactersInfo.h"
#include "game/story/ConversationAudio.h"

namespace hog {

// localizedNames is not described here, because it is rebuilt from order on request.
void Conversation::Describe(stage::Schema<Conversation>& s) {
    s.Field("conversationId", &Conversation::conversationId);
    s.Field("needToBlurBackground", &Conversation::needToBlurBackground);
    s.Field("needToBlockUIBackground", &Conversation::needToBlockUIBackground);
    s.Field("appearingMoment", &Conversation::appearingMoment);
    s.Field("characters", &Conversation::characters);
    s.Field("sides", &Conversation::sides);
    s.Field("sprites", &Conversation::sprites);
    s.Field("choicePathPrefix", &Conversation::choicePathPrefix);
    s.Field("audio", &Conversation::audio);
    s.Field("order", &Conversation::order);
    s.Field("text", &Conversation::text);
}

void Conversation::SetCharacters(std::vector<std::string> ids, std::vector<ConversationSide> s,
                                 std::vector<std::shared_ptr<stage::Sprite>> portraits) {
    characters = std::move(ids);
    sides = std::move(s);
    sprites.clear();
    // Each portrait adds one entry, so index i here still matches index i of characters and sides.
    for (auto& p : portraits) {
        sprites.emplace_back();
        sprites.back().Set(std::move(p));
    }
}

const std::vector<std::string>& Conversation::GetLocalizedNames() {
    GenerateLocalizedNames();
    return localizedNames;
}

void Conversation::GenerateLocalizedNames() {
    // Sized before the early returns, so the list has one entry per speaker even when no name
    // could be filled.
    localizedNames.assign(order.size(), std::string());
    if (!ProgressManager::instance) return;
    const std::string language = ProgressManager::GetLanguage();
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string path = std::string(CharactersInfo::RESOURCE_FOLDER) + order[i];
        std::shared_ptr<CharactersInfo> character;
        if (stage::Resources::Exists(typeid(CharactersInfo), path)) character = stage::Resources::Load<CharactersInfo>(path);
        if (!character) {
            stage::Log::Write("STORY", GetResourcePath() + ": no character \"" + order[i] + "\"; names stop here");
            return;
        }
        localizedNames[i] = character->GetName(language);
    }
}

std::string Conversation::GetVoiceSetName() const {
    std::string name;
    if (!choicePathPrefix.empty()) {
        // With version 2 stored, a conversation whose GetName() is "intro" asks for "2_intro";
        // without a prefix it asks for plain "intro".
        const int version = GamePreferences::Store().GetInt(PrefKeys::Choice(choicePathPrefix), PrefKeys::CHOICES.absent);
        name = stage::NumberFormat::ToDecimal(version) + "_";
    }
    return name + GetName();
}

std::vector<std::shared_ptr<stage::AudioClip>> Conversation::GetAudios() const {
    // An explicit set, even an empty one, is the whole voice: installed chapters never ask the
    // downloads.
    if (audio) return audio->GetClips();
    // Downloaded chapters carry their voice sets; the content loader answers for them.
    AssetLoader* loader = AssetLoader::Instance.Get();
    // The cast gives null for an asset of another type, which then ends in the same empty list as
    // having no loader.
    const auto set = loader ? std::dynamic_pointer_cast<ConversationAudio>(loader->GetAudios(GetVoiceSetName())) : nullptr;
    if (set) return set->GetClips();
    return {};
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Conversation, "Conversation")
STAGE_REGISTER_ENUM(hog::ConversationSide, "Side",
                    {{"LEFT", hog::ConversationSide::LEFT}, {"RIGHT", hog::ConversationSide::RIGHT}})
