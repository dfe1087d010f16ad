#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "game/story/Conversation.h"

namespace stage {
class AudioClip;
class AudioSource;
class BoxCollider2D;
class Font;
class Object;
class Sprite;
class SpriteRenderer;
class WorldText;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class NumberTextUiPanelAdjuster;

// The conversation panel at the bottom of the screen: portraits on the left (two places, front
// and back) and on the right, the speaking one white and the others grey, the speaker's name on
// their side, and the line typed out in step with its voice clip. A press completes a line that
// is still being typed, and goes on to the next line once it is complete. It also holds the
// two-button story choice.
class GraphicConversation : public stage::Component {
public:
    using Side = ConversationSide;
    static void Describe(stage::Schema<GraphicConversation>& s);

    static constexpr float LETTER_DELAY = 0.03f;

    void InitConversationCharacters(const std::vector<std::string>& characters,
                                    const std::vector<std::shared_ptr<stage::Sprite>>& sprites,
                                    const std::vector<Side>& sides);
    void UpdateInfo(const std::string& name, const std::string& line, std::shared_ptr<stage::AudioClip> clip,
                    std::shared_ptr<stage::Sprite> portrait, Side side);
    void SetBlurBackgroundActive(bool active);
    void SetBlockingUIActive(bool active);
    // The choice on a panel of its own: the dialog system shows the panel without lines, and a
    // button ends that showing before the receiver hears the version (1 or 2).
    void ShowChoiceDialogWithPrefix(std::function<void(int)> receiver);
    // The choice inside a running conversation, after its last line: the lines make way for the
    // two buttons and come back once one is pressed; the conversation then ends as usual.
    void ShowChoiceAfterLines(std::function<void(int)> receiver);
    // A choice asked by a cutscene words its own question and buttons (after showing it).
    void SetChoiceTexts(const std::string& question, const std::string& first, const std::string& second);
    void FirstVersionClicked();
    void SecondVersionClicked();
    // What a press on the panel does: completes the line being typed, else goes on.
    void OnPanelPressed();
    void SetColliderEnabled(bool enabled);
    void StopVoice();

    NumberTextUiPanelAdjuster* GetAdjuster() const;
    bool IsAnimationPlaying() const { return _isAnimationPlaying; }
    // The delay per character of the line shown last.
    float GetLetterDelay() const { return _letterDelay; }
    stage::SpriteRenderer* GetLeftFrontSlot() const;
    stage::SpriteRenderer* GetLeftBackSlot() const;
    stage::SpriteRenderer* GetRightSlot() const;
    stage::WorldText* GetLineLabel() const;
    stage::WorldText* GetLeftNameLabel() const;
    stage::WorldText* GetRightNameLabel() const;
    stage::Object* GetChoiceDialog() const;
    stage::Color GetDisabledColor() const { return _disabledColor; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const stage::Pointer& p) override;

private:
    void ClearSlots();
    void ApplyChoiceTexts();
    void EndChoice(int version, bool hideBackground);

    // Configuration
    stage::Ref<stage::Object> _choiceDialog;
    stage::Ref<stage::Object> _convPanel;
    stage::Ref<stage::Object> LeftSide;
    stage::Ref<stage::Object> RightSide;
    stage::Ref<stage::SpriteRenderer> LeftSideFirstCharacterSpriteRenderer;
    stage::Ref<stage::SpriteRenderer> LeftSideSecondCharacterSpriteRenderer;
    stage::Ref<stage::SpriteRenderer> RightSideFirstCharacterSpriteRenderer;
    stage::Ref<stage::WorldText> leftSideCharacterName;
    stage::Ref<stage::WorldText> rightSideCharacterName;
    stage::Ref<stage::WorldText> text;
    stage::Ref<stage::Object> background;
    stage::Ref<stage::Object> blockingUi;
    stage::AssetRef<stage::Font> font_en;
    stage::AssetRef<stage::Font> font_ru;
    stage::Ref<stage::AudioSource> voiceSource;
    stage::Ref<stage::WorldText> _choiceQuestion;
    stage::Ref<stage::WorldText> _firstChoiceLabel;
    stage::Ref<stage::WorldText> _secondChoiceLabel;

    // Run-time state
    stage::Color _disabledColor{0.6352941f, 0.6352941f, 0.6352941f, 1};
    bool _isThereMoreThanOnePerson = false;
    bool _alreadyUsedFirstCharacter = false;
    bool _isAnimationPlaying = false;
    std::string _currText;
    std::function<void(int)> _userChoosedVersion;
    float _letterDelay = LETTER_DELAY;
    bool _choiceInsideConversation = false;
};

}  // namespace hog
