#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class AudioClip;
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class ConversationAudio;

// The side of the panel a participant stands on.
enum class ConversationSide { LEFT = 0, RIGHT = 1 };

// One story conversation, once as the English master (its structure: participants with their
// portraits and sides, the speaker of each line, its voice, its moment and background flags) and
// once per language as its localized twin (the line texts; the speakers' names come from their
// character assets).
class Conversation : public stage::DataAsset {
public:
    static void Describe(stage::Schema<Conversation>& s);

    const std::string& GetConversationId() const { return conversationId; }
    AppearingMoment GetAppearingMoment() const { return appearingMoment; }
    const std::vector<std::string>& GetConversationCharacters() const { return characters; }
    const std::vector<stage::AssetRef<stage::Sprite>>& GetSprites() const { return sprites; }
    const std::vector<std::string>& GetOrder() const { return order; }
    const std::vector<std::string>& GetTexts() const { return text; }
    const std::vector<ConversationSide>& GetSides() const { return sides; }
    const std::string& GetChoicePathPrefix() const { return choicePathPrefix; }
    bool NeedToBlurBackground() const { return needToBlurBackground; }
    bool NeedToBlockUIBackground() const { return needToBlockUIBackground; }
    // The speakers' names in the current language, regenerated first.
    const std::vector<std::string>& GetLocalizedNames();

    // Fills the speakers' names from their character assets in the player's language. Without the
    // progress manager nothing is known yet and the names stay empty; the first speaker without a
    // character asset gets an empty name and the later ones stay empty.
    void GenerateLocalizedNames();
    // The voice clip of each line: the conversation's own set, else the downloaded set named by
    // its name (with the chosen version in front for a choice-dependent voice); empty without.
    std::vector<std::shared_ptr<stage::AudioClip>> GetAudios() const;
    // The name of the downloaded voice set this conversation asks for.
    std::string GetVoiceSetName() const;

    // Set in code (tests, tools).
    void SetConversationId(std::string id) { conversationId = std::move(id); }
    void SetAppearingMoment(AppearingMoment moment) { appearingMoment = moment; }
    void SetOrder(std::vector<std::string> o) { order = std::move(o); }
    void SetTexts(std::vector<std::string> t) { text = std::move(t); }
    void SetCharacters(std::vector<std::string> ids, std::vector<ConversationSide> s,
                       std::vector<std::shared_ptr<stage::Sprite>> portraits);
    void SetAudio(std::shared_ptr<ConversationAudio> a) { audio = std::move(a); }
    void SetChoicePathPrefix(std::string prefix) { choicePathPrefix = std::move(prefix); }
    void SetBackgroundFlags(bool blur, bool block) {
        needToBlurBackground = blur;
        needToBlockUIBackground = block;
    }

private:
    std::string conversationId;
    bool needToBlurBackground = false;
    bool needToBlockUIBackground = false;
    AppearingMoment appearingMoment = AppearingMoment::CHAPTER_FIRST_TIME;
    std::vector<std::string> characters;
    std::vector<ConversationSide> sides;
    std::vector<stage::AssetRef<stage::Sprite>> sprites;
    std::string choicePathPrefix;
    std::shared_ptr<ConversationAudio> audio;
    std::vector<std::string> order;
    std::vector<std::string> text;
    std::vector<std::string> localizedNames;
};

}  // namespace hog
