#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class ToolComponent;
class WordInfo;

// The six screen regions the placement generator draws from in rotation.
enum class PlacementRegion { REGION_A = 0, REGION_B = 1, REGION_C = 2, REGION_D = 3, REGION_E = 4, REGION_F = 5 };

// An object of a chapter scene that the words panel can ask for: its word in every language, its
// difficulty and region for the generator, its clue, tool and parent relations. A release of the
// pointer over it matches it against the panel's words and collects it, or passes the tap to the
// findable objects lying under it.
class FindableObject : public stage::Component {
public:
    static void Describe(stage::Schema<FindableObject>& s);

    // Reads the word of the player's language from the word data.
    void SetLanguage();
    PlacementRegion GetRegion() const { return _region; }
    int GetDifficulty() const { return _difficulty; }
    bool IsClue() const { return _isClue; }
    bool IsTool() const { return _isTool; }
    std::shared_ptr<stage::Sprite> GetToolSprite() const;
    bool IsDraggable() const;
    stage::Object* GetDraggableToolObject() const;
    stage::Object* GetItemAfterTool() const;
    ToolComponent* GetToolComponent() const;
    void SetFound(bool found) { isFounded = found; }
    // The English word, capitalized: clue and tool identifiers are written in it.
    std::string GetEnglishWord() const;
    // The word in the player's language, capitalized; "" without word data.
    std::string GetWord();
    bool HasParent() const { return _parent.Get() != nullptr; }
    stage::Object* GetParent() const { return _parent.Get(); }
    bool HasChild() const { return !_childs.empty(); }
    stage::Object* GetChild() const { return _childs.empty() ? nullptr : _childs.front().Get(); }
    bool NeedToGoneObject() const { return _needToGone.Get() != nullptr; }
    stage::Object* GetObjectThatNeedToGone() const { return _needToGone.Get(); }
    bool IsFounded() const { return isFounded; }
    static bool IsPointerOverUIObject();

    // Set in code (tests, tools).
    void Configure(std::shared_ptr<WordInfo> wordInfo, int difficulty, PlacementRegion region,
                   stage::Object* parent = nullptr);
    void SetNeedToGone(stage::Object* object) { _needToGone = object; }

protected:
    void Awake() override;
    void OnDisable() override { isFounded = false; }
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    // Whether the tap must be ignored before anything is matched.
    bool TapIsBlocked() const;
    // Hands this or an overlapped object to the episode for slot `slot`; true when collected.
    static bool Collect(int slot, FindableObject& object);

    // Configuration
    std::string _word;
    std::string _word_ru;
    std::shared_ptr<WordInfo> _wordInfo;
    int _difficulty = 1;
    PlacementRegion _region = PlacementRegion::REGION_A;
    std::vector<stage::Ref<stage::Object>> _childs;
    stage::Ref<stage::Object> _parent;
    stage::Ref<stage::Object> _needToGone;

    // Run-time state
    std::string _currLangWord;
    bool _isClue = false;
    bool _isTool = false;
    stage::Ref<ToolComponent> _toolComponent;
    bool isFounded = false;
};

}  // namespace hog
