/*
 * Registers the authored fields of an episode with the schema and answers the two lookups that
 * need more than a plain getter. GetConversations turns the authored identifiers into resource
 * identifiers by reading the player's saved story choices, so its result can change between calls
 * as choices are saved. GetWordsCountWithDiff maps a difficulty level to one of three authored
 * counts. Neither changes the asset.
 */
#include "game/flow/EpisodeInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/NumberFormat.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"

namespace hog {

// Each string is the name handed to the schema for that member. Renaming a C++ member is harmless
// while its string stays the same.
void EpisodeInfo::Describe(stage::Schema<EpisodeInfo>& s) {
    s.Field("Number", &EpisodeInfo::Number);
    s.Field("_gameType", &EpisodeInfo::_gameType);
    s.Field("Time", &EpisodeInfo::Time);
    s.Field("CountOfFindableObjects", &EpisodeInfo::CountOfFindableObjects);
    s.Field("PercentOfNonFindableObjects", &EpisodeInfo::PercentOfNonFindableObjects);
    s.Field("difficulty_3_wordsCount", &EpisodeInfo::difficulty_3_wordsCount);
    s.Field("difficulty_2_wordsCount", &EpisodeInfo::difficulty_2_wordsCount);
    s.Field("difficulty_1_wordsCount", &EpisodeInfo::difficulty_1_wordsCount);
    s.Field("Conversations", &EpisodeInfo::Conversations);
    s.Field("DependsOnChoiceWithPrefix", &EpisodeInfo::DependsOnChoiceWithPrefix);
    s.Field("ClueId", &EpisodeInfo::ClueId);
    s.Field("ToolId", &EpisodeInfo::ToolId);
    s.Field("ThereIsAMinigame", &EpisodeInfo::ThereIsAMinigame);
    s.Field("PlacementsThatNeedToBeShown", &EpisodeInfo::PlacementsThatNeedToBeShown);
    s.Field("PlacementsThatNeedToBeGone", &EpisodeInfo::PlacementsThatNeedToBeGone);
}

std::vector<std::string> EpisodeInfo::GetConversations() const {
    // With no prefixes at all the list goes out as authored, without touching the preference
    // store.
    if (DependsOnChoiceWithPrefix.empty()) return Conversations;
    stage::Log::Write("DIALOG", GetResourcePath() + ": conversations depend on story choices");
    if (DependsOnChoiceWithPrefix.size() != Conversations.size()) {
        stage::Log::Write("CONTENT", GetResourcePath() + ": " + std::to_string(Conversations.size()) +
                                         " conversations but " + std::to_string(DependsOnChoiceWithPrefix.size()) +
                                         " choice prefixes; the rest keep their own folders");
    }
    // Entries past the shorter list keep their plain identifier.
    std::vector<std::string> result = Conversations;
    // Prefix i belongs to conversation i, so only the shared length is walked. With 3
    // conversations and 1 prefix just the first can change; surplus prefixes are ignored.
    const size_t count = std::min(Conversations.size(), DependsOnChoiceWithPrefix.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& prefix = DependsOnChoiceWithPrefix[i];
        // An empty prefix holds the place of a conversation that depends on no choice, which keeps
        // later pairs aligned.
        if (prefix.empty()) continue;
        // A choice not yet made yields the absent value, which then becomes the folder name.
        const int version = GamePreferences::Store().GetInt(PrefKeys::Choice(prefix), PrefKeys::CHOICES.absent);
        // Prefix "A", saved choice 2 and identifier "intro" give "A/2/intro".
        result[i] = prefix + "/" + stage::NumberFormat::ToDecimal(version) + "/" + Conversations[i];
    }
    std::string joined;
    for (const std::string& id : result) joined += (joined.empty() ? "" : ", ") + id;
    stage::Log::Write("DIALOG", "conversations chosen: " + joined);
    return result;
}

// The level is not range-checked: 0 or 7 gets the same count as 1.
int EpisodeInfo::GetWordsCountWithDiff(int diff) const {
    if (diff == 3) return difficulty_3_wordsCount;
    if (diff == 2) return difficulty_2_wordsCount;
    return difficulty_1_wordsCount;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::EpisodeInfo, "EpisodeInfo")
