#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace stage {
class Object;
class Text;
class UiGraphic;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The words panel at the bottom of the episode screen: four word slots, each with the lock figure
// shown while its word cannot be found yet. It shows the first words of the episode; the episode
// controller brings the later ones in as words are collected.
class WordsPanelController : public stage::Component {
public:
    static void Describe(stage::Schema<WordsPanelController>& s);

    static constexpr const char* lockIconText = " <sprite=2>";
    static constexpr const char* toolIconText = "";
    static constexpr const char* clueIconText = "";

    void SetWords(std::vector<std::string> words, std::vector<stage::Ref<stage::Object>> objects);
    void InitPanelWords();
    void ShowPanel(bool visibility);
    const std::vector<stage::Ref<stage::Text>>& GetPanelWords() const { return _wordsOnPanel; }
    const std::vector<stage::Ref<stage::UiGraphic>>& GetUnavailableWordsSkeletons() const {
        return _unavailableWordsSkeletons;
    }
    void WordWasFound(const std::string&) {}

    // Set in code (tests, tools).
    void SetSlots(std::vector<stage::Text*> slots, std::vector<stage::UiGraphic*> locks);

private:
    // Configuration
    std::vector<stage::Ref<stage::Text>> _wordsOnPanel;
    std::vector<stage::Ref<stage::UiGraphic>> _unavailableWordsSkeletons;
    stage::Ref<stage::Object> _wordsPanelBackgroundImage;
    stage::Ref<stage::Object> _wordsBgLineImage;
    std::string _wordAftertool;
    std::string _toolWord;
    bool _toolWordFounded = false;
    stage::Color _availableColor = stage::Color::FromBytes(73, 54, 44);
    stage::Color _unAvailableColor = stage::Color::FromBytes(147, 133, 111);

    // Run-time state
    std::vector<std::string> _findableObjectsWords;
    std::vector<stage::Ref<stage::Object>> _currFindableObjects;
};

}  // namespace hog
