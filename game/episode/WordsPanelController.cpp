/*
 * Pairs words, slots, locks and objects by index and paints them in one pass. SetWords replaces
 * the words and their objects and calls InitPanelWords, which writes each word into its slot,
 * locks the one that waits for the tool and logs an event for each object shown. The slots have to
 * be in place before that, from the schema fields or from SetSlots, since SetSlots itself does not
 * repaint.
 */
#include "game/episode/WordsPanelController.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphic.h"
#include "engine/text/NumberFormat.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/localization/LanguagesController.h"

namespace hog {

void WordsPanelController::Describe(stage::Schema<WordsPanelController>& s) {
    s.Field("_wordsOnPanel", &WordsPanelController::_wordsOnPanel);
    s.Field("_unavailableWordsSkeletons", &WordsPanelController::_unavailableWordsSkeletons);
    s.Field("_wordsPanelBackgroundImage", &WordsPanelController::_wordsPanelBackgroundImage);
    s.Field("_wordsBgLineImage", &WordsPanelController::_wordsBgLineImage);
    s.Field("_wordAftertool", &WordsPanelController::_wordAftertool);
    s.Field("_toolWord", &WordsPanelController::_toolWord);
    s.Field("_toolWordFounded", &WordsPanelController::_toolWordFounded);
    s.Field("_availableColor", &WordsPanelController::_availableColor);
    s.Field("_unAvailableColor", &WordsPanelController::_unAvailableColor);
    s.State("_findableObjectsWords", &WordsPanelController::_findableObjectsWords);
    s.State("_currFindableObjects", &WordsPanelController::_currFindableObjects);
}

void WordsPanelController::SetSlots(std::vector<stage::Text*> slots, std::vector<stage::UiGraphic*> locks) {
    _wordsOnPanel.assign(slots.begin(), slots.end());
    _unavailableWordsSkeletons.assign(locks.begin(), locks.end());
}

// Both lists run in parallel: objects[i] belongs to words[i]. The repaint logs its events again on
// each call.
void WordsPanelController::SetWords(std::vector<std::string> words, std::vector<stage::Ref<stage::Object>> objects) {
    _findableObjectsWords = std::move(words);
    _currFindableObjects = std::move(objects);
    InitPanelWords();
}

void WordsPanelController::InitPanelWords() {
    // The shorter list sets the limit: with six words and four slots the first four words are
    // shown; with two words the last two slots keep what they had.
    for (size_t i = 0; i < _findableObjectsWords.size() && i < _wordsOnPanel.size(); ++i) {
        stage::Text* slot = _wordsOnPanel[i].Get();
        if (!slot) continue;
        // Russian words have their own face.
        if (const LanguagesController* languages = LanguagesController::Instance.Get()) slot->SetFont(languages->GetWordsFont());
        slot->SetText(_findableObjectsWords[i]);
        slot->SetColor(_availableColor);
        // The field is compared with the lock icon text included, so a slot reading Key matches
        // only if _wordAftertool holds Key plus that suffix.
        if (slot->GetText() + lockIconText == _wordAftertool && !_toolWordFounded) {
            slot->SetText(slot->GetText() + lockIconText);
            slot->SetColor(_unAvailableColor);
            slot->SetEnabled(false);
            if (i < _unavailableWordsSkeletons.size()) {
                if (stage::UiGraphic* lock = _unavailableWordsSkeletons[i].Get()) lock->SetEnabled(true);
            }
        }
        if (i < _currFindableObjects.size()) {
            if (const stage::Object* object = _currFindableObjects[i].Get()) {
                const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
                // The id joins chapter and object name: chapter 3 gives 3_ and then the name as
                // WithUnderscores returns it. Without a flow manager the chapter part is 0.
                EventsLogger::LogPackageEvent("item_position_shown", "placement_id",
                                              stage::NumberFormat::ToDecimal(flow ? flow->GetChapterNumber() : 0) + "_" +
                                                  EventsLogger::WithUnderscores(object->GetName()));
            }
        }
    }
}

// Switches just the two background pieces; the slots and locks keep their own enabled state.
void WordsPanelController::ShowPanel(bool visibility) {
    if (stage::Object* o = _wordsPanelBackgroundImage.Get()) o->SetActive(visibility);
    if (stage::Object* o = _wordsBgLineImage.Get()) o->SetActive(visibility);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::WordsPanelController, "WordsPanelController")
