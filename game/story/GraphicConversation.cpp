/*
 * Runs the conversation panel: it fills the portrait slots, types out a line with its voice, and
 * turns a press into either a completed line or a step forward in DialogSystemController.
 * InitConversationCharacters has to set up the cast before UpdateInfo shows the lines, because it
 * resets the slots and names that UpdateInfo builds on. _isAnimationPlaying and _currText connect
 * the running reveal with OnPanelPressed, which uses them to finish a line early. The story choice
 * borrows the same panel, and _choiceInsideConversation decides whether EndChoice reports the end
 * itself or leaves that to the running conversation.
 */
#include "game/story/GraphicConversation.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/Episode.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/DialogsController.h"
#include "game/sound/SFXMetaGameSounds.h"
#include "game/sound/SFXPlayingGameplaySounds.h"
#include "game/story/DialogSystemController.h"
#include "game/story/NumberTextUiPanelAdjuster.h"
#include "game/story/StoryTexts.h"
#include "game/story/TextRevealExtensions.h"

namespace hog {
namespace {

// A reference that resolves to null is skipped, so a panel laid out without some of these parts
// still works.
void SetShown(const stage::Ref<stage::Object>& object, bool shown) {
    if (stage::Object* o = object.Get()) o->SetActive(shown);
}

void SetLabel(const stage::Ref<stage::WorldText>& label, const std::string& value) {
    if (stage::WorldText* l = label.Get()) l->SetText(value);
}

void Tint(const stage::Ref<stage::SpriteRenderer>& slot, stage::Color color) {
    if (stage::SpriteRenderer* s = slot.Get()) s->SetColor(color);
}

// Gives an empty name for a missing slot or a slot without a sprite, so UpdateInfo sees such a
// slot as not holding a named speaker.
std::string SpriteName(const stage::Ref<stage::SpriteRenderer>& slot) {
    const stage::SpriteRenderer* s = slot.Get();
    const std::shared_ptr<stage::Sprite> sprite = s ? s->GetSprite() : nullptr;
    return sprite ? sprite->GetName() : std::string();
}

void LogChoice(const std::string& name) { EventsLogger::LogEvent(name); }

}  // namespace

// The callback, _choiceInsideConversation, _letterDelay and _disabledColor are not listed here.
void GraphicConversation::Describe(stage::Schema<GraphicConversation>& s) {
    s.Field("_choiceDialog", &GraphicConversation::_choiceDialog);
    s.Field("_convPanel", &GraphicConversation::_convPanel);
    s.Field("LeftSide", &GraphicConversation::LeftSide);
    s.Field("RightSide", &GraphicConversation::RightSide);
    s.Field("LeftSideFirstCharacterSpriteRenderer", &GraphicConversation::LeftSideFirstCharacterSpriteRenderer);
    s.Field("LeftSideSecondCharacterSpriteRenderer", &GraphicConversation::LeftSideSecondCharacterSpriteRenderer);
    s.Field("RightSideFirstCharacterSpriteRenderer", &GraphicConversation::RightSideFirstCharacterSpriteRenderer);
    s.Field("leftSideCharacterName", &GraphicConversation::leftSideCharacterName);
    s.Field("rightSideCharacterName", &GraphicConversation::rightSideCharacterName);
    s.Field("text", &GraphicConversation::text);
    s.Field("background", &GraphicConversation::background);
    s.Field("blockingUi", &GraphicConversation::blockingUi);
    s.Field("font_en", &GraphicConversation::font_en);
    s.Field("font_ru", &GraphicConversation::font_ru);
    s.Field("voiceSource", &GraphicConversation::voiceSource);
    s.Field("_choiceQuestion", &GraphicConversation::_choiceQuestion);
    s.Field("_firstChoiceLabel", &GraphicConversation::_firstChoiceLabel);
    s.Field("_secondChoiceLabel", &GraphicConversation::_secondChoiceLabel);
    s.State("_isThereMoreThanOnePerson", &GraphicConversation::_isThereMoreThanOnePerson);
    s.State("_alreadyUsedFirstCharacter", &GraphicConversation::_alreadyUsedFirstCharacter);
    s.State("_isAnimationPlaying", &GraphicConversation::_isAnimationPlaying);
    s.State("_currText", &GraphicConversation::_currText);
    s.Method("FirstVersionClicked", &GraphicConversation::FirstVersionClicked);
    s.Method("SecondVersionClicked", &GraphicConversation::SecondVersionClicked);
}

void GraphicConversation::Awake() {
    // Russian lines have their own face; every other language reads the common one.
    const std::string language = ProgressManager::instance ? ProgressManager::GetLanguage() : std::string("en");
    // Upper-casing makes the test accept "ru" as well as "RU". Without a ProgressManager the
    // language is "en", which selects font_en.
    const bool russian = stage::CaseMapping::ToUpper(language) == "RU";
    const std::shared_ptr<stage::Font> font = russian ? font_ru.Get() : font_en.Get();
    // With no font set the labels keep the one they have. The choice labels are not in this list,
    // so they keep theirs in either case.
    if (font) {
        for (const auto* label : {&leftSideCharacterName, &rightSideCharacterName, &text}) {
            if (stage::WorldText* l = label->Get()) l->SetFont(font);
        }
    }
    SetLabel(leftSideCharacterName, "");
    SetLabel(rightSideCharacterName, "");
    SetLabel(text, "");
    ClearSlots();
    // A panel of a scene waits out of sight for the scene's conversations.
    DialogSystemController* system = DialogSystemController::Instance.Get();
    // The offer comes first, so the test below looks at the panel the system holds after it.
    if (system) system->OfferPanel(this);
    // Awake may run while a conversation is already using this panel, and hiding it then would
    // take the conversation off the screen. It stays active when something is showing and the
    // system's panel is this one.
    const bool inUse = system && DialogSystemController::isConversationShows && system->GetGraphicConversation() == this;
    if (!inUse) GetObject()->SetActive(false);
}

void GraphicConversation::OnEnable() {
    stage::Transform& t = GetTransform();
    const stage::Vec3 p = t.GetLocalPosition();
    // Each enabling resets x and depth but keeps y, the axis along which NumberTextUiPanelAdjuster
    // slides the panel.
    t.SetLocalPosition({0, p.y, -2});
}

void GraphicConversation::ClearSlots() {
    // Takes out the sprites but leaves the tints and the name labels as they are.
    for (const auto* slot : {&LeftSideFirstCharacterSpriteRenderer, &LeftSideSecondCharacterSpriteRenderer,
                             &RightSideFirstCharacterSpriteRenderer}) {
        if (stage::SpriteRenderer* s = slot->Get()) s->SetSprite(nullptr);
    }
}

stage::SpriteRenderer* GraphicConversation::GetLeftFrontSlot() const { return LeftSideFirstCharacterSpriteRenderer.Get(); }
stage::SpriteRenderer* GraphicConversation::GetLeftBackSlot() const { return LeftSideSecondCharacterSpriteRenderer.Get(); }
stage::SpriteRenderer* GraphicConversation::GetRightSlot() const { return RightSideFirstCharacterSpriteRenderer.Get(); }
stage::WorldText* GraphicConversation::GetLineLabel() const { return text.Get(); }
stage::WorldText* GraphicConversation::GetLeftNameLabel() const { return leftSideCharacterName.Get(); }
stage::WorldText* GraphicConversation::GetRightNameLabel() const { return rightSideCharacterName.Get(); }
stage::Object* GraphicConversation::GetChoiceDialog() const { return _choiceDialog.Get(); }

NumberTextUiPanelAdjuster* GraphicConversation::GetAdjuster() const {
    return GetObject() ? GetObject()->GetComponent<NumberTextUiPanelAdjuster>() : nullptr;
}

void GraphicConversation::SetColliderEnabled(bool enabled) {
    if (auto* box = GetObject()->GetComponent<stage::BoxCollider2D>()) box->SetEnabled(enabled);
}

// The lists are matched by index and characters sets the count. A character without a side goes to
// the left, and one without a sprite gets an empty slot but still has its name written.
void GraphicConversation::InitConversationCharacters(const std::vector<std::string>& characters,
                                                     const std::vector<std::shared_ptr<stage::Sprite>>& sprites,
                                                     const std::vector<Side>& sides) {
    SetLabel(leftSideCharacterName, "");
    SetLabel(rightSideCharacterName, "");
    ClearSlots();
    _alreadyUsedFirstCharacter = false;
    // Counts the whole cast, not one side: three characters turn on the left-side swap in
    // UpdateInfo, while two leave it off even if both stand on the left.
    _isThereMoreThanOnePerson = characters.size() > 2;
    for (size_t i = 0; i < characters.size(); ++i) {
        const Side side = i < sides.size() ? sides[i] : Side::LEFT;
        const std::shared_ptr<stage::Sprite> portrait = i < sprites.size() ? sprites[i] : nullptr;
        if (side == Side::RIGHT) {
            if (auto* s = RightSideFirstCharacterSpriteRenderer.Get()) s->SetSprite(portrait);
            SetLabel(rightSideCharacterName, characters[i]);
        } else {
            // Every left character overwrites this label, so with A and then B on the left it
            // reads B until UpdateInfo writes the speaker's name.
            SetLabel(leftSideCharacterName, characters[i]);
            // The first left character takes the front slot and later ones the back, so a third on
            // the left replaces the second one's portrait.
            if (!_alreadyUsedFirstCharacter) {
                if (auto* s = LeftSideFirstCharacterSpriteRenderer.Get()) s->SetSprite(portrait);
                _alreadyUsedFirstCharacter = true;
            } else if (auto* s = LeftSideSecondCharacterSpriteRenderer.Get()) {
                s->SetSprite(portrait);
            }
        }
    }
    // Until a line is shown, the front left portrait is the lit one, whoever speaks first.
    // UpdateInfo sets all three tints again.
    Tint(RightSideFirstCharacterSpriteRenderer, _disabledColor);
    Tint(LeftSideSecondCharacterSpriteRenderer, _disabledColor);
    Tint(LeftSideFirstCharacterSpriteRenderer, stage::Color::White());
}

void GraphicConversation::UpdateInfo(const std::string& name, const std::string& line,
                                     std::shared_ptr<stage::AudioClip> clip, std::shared_ptr<stage::Sprite> portrait,
                                     Side side) {
    stage::WorldText* label = text.Get();
    // Keeps the whole line, so OnPanelPressed can put it in the label while the reveal has shown
    // just a part.
    _currText = line;
    float delay = LETTER_DELAY;
    // Runs even when the new line has no clip, otherwise the previous line's voice would carry on
    // under it.
    StopVoice();
    if (clip) {
        const size_t characters = stage::Utf8::Length(line);
        // Spreads the clip evenly over the characters: 3 seconds for 60 characters gives 0.05
        // seconds each. An empty line keeps LETTER_DELAY and so avoids a division by zero.
        if (characters > 0) delay = clip->Length() / float(characters);
        // The scene's sounds play the voice under the voice-over switch; a scene without them
        // (the packages screen) plays it on the panel's own source under the same switch. The
        // reveal keeps the clip's pace even with the voice switched off.
        if (SFXPlayingGameplaySounds* episodeSounds = SFXPlayingGameplaySounds::Instance.Get()) {
            episodeSounds->PlayAudioClip(clip);
        } else if (SFXMetaGameSounds* metaSounds = SFXMetaGameSounds::Instance.Get()) {
            metaSounds->PlayAudioClip(clip);
        } else if (GamePreferences::Get(PrefKeys::VOICEOVER_STATE) != 0) {
            if (stage::AudioSource* source = voiceSource.Get()) {
                source->SetClip(clip);
                source->Play();
            }
        }
    }
    // A zero-length or broken clip would give no usable pace; the reveal then types at the
    // plain speed.
    _letterDelay = (std::isfinite(delay) && delay > 0) ? delay : LETTER_DELAY;
    if (label) {
        // A reveal still running from the previous line would go on writing into the same label.
        TextRevealExtensions::KillActions(label);
        // Hidden from the first frame, laid out as the whole line, so it never flashes in full.
        label->SetText(stage::Utf8::Length(line) > 1 ? TextRevealExtensions::PartlyShown(line, 0) : line);
        // Raised before Invoke, so a reveal that finishes at once can still lower it through the
        // callback below.
        _isAnimationPlaying = true;
        // The callback holds a Ref instead of a raw this and looks the panel up again, since the
        // panel may be gone when the reveal ends.
        stage::Ref<GraphicConversation> self(this);
        auto action = TextRevealExtensions::ShowText(label, line, _letterDelay, ShowTextMode::CharacterFixedPosition);
        action = TextRevealExtensions::SetActionMode(action, ActionMode::Linear);
        action = TextRevealExtensions::OnComplete(action, [self] {
            if (GraphicConversation* panel = self.Get()) {
                panel->_isAnimationPlaying = false;
                panel->_currText.clear();
            }
        });
        action->Invoke();
    }

    SetShown(LeftSide, side == Side::LEFT);
    SetShown(RightSide, side == Side::RIGHT);
    // The swap needs a cast of more than two and a portrait for this line; otherwise the slots
    // stay as InitConversationCharacters filled them.
    if (side == Side::LEFT && _isThereMoreThanOnePerson && portrait) {
        // The speaker of the two on the left steps to the front.
        if (SpriteName(LeftSideFirstCharacterSpriteRenderer) != portrait->GetName()) {
            stage::SpriteRenderer* front = LeftSideFirstCharacterSpriteRenderer.Get();
            stage::SpriteRenderer* back = LeftSideSecondCharacterSpriteRenderer.Get();
            // The front sprite moves back before the speaker's replaces it. With A in front and B
            // behind, a line by B leaves B in front and A behind; in the other order B would fill
            // both slots and A would be lost.
            if (front && back) back->SetSprite(front->GetSprite());
            if (front) front->SetSprite(portrait);
        }
    }
    // One slot is lit per line. The back left slot is grey in both branches, because a left
    // speaker is expected in front by now.
    if (side == Side::RIGHT) {
        Tint(LeftSideFirstCharacterSpriteRenderer, _disabledColor);
        Tint(LeftSideSecondCharacterSpriteRenderer, _disabledColor);
        Tint(RightSideFirstCharacterSpriteRenderer, stage::Color::White());
        SetLabel(rightSideCharacterName, name);
    } else {
        Tint(RightSideFirstCharacterSpriteRenderer, _disabledColor);
        Tint(LeftSideSecondCharacterSpriteRenderer, _disabledColor);
        Tint(LeftSideFirstCharacterSpriteRenderer, stage::Color::White());
        SetLabel(leftSideCharacterName, name);
    }
}

void GraphicConversation::StopVoice() {
    // The panel does not remember which output took the clip, so it stops whichever of the three
    // exist.
    if (SFXPlayingGameplaySounds* episodeSounds = SFXPlayingGameplaySounds::Instance.Get()) episodeSounds->StopAudioClip();
    if (SFXMetaGameSounds* metaSounds = SFXMetaGameSounds::Instance.Get()) metaSounds->StopAudioClip();
    if (stage::AudioSource* source = voiceSource.Get()) source->Stop();
}

void GraphicConversation::SetBlurBackgroundActive(bool active) {
    SetShown(background, active);
    // Where there is no Episode, as in a scene outside play, just the panel's own background is
    // switched.
    if (Episode* episode = stage::World::FindObjectOfType<Episode>()) {
        if (stage::Object* blur = episode->GetBlurImageOfChapter()) blur->SetActive(active);
    }
}

void GraphicConversation::SetBlockingUIActive(bool active) { SetShown(blockingUi, active); }

void GraphicConversation::OnPointerDown(const stage::Pointer&) { OnPanelPressed(); }

// The first check that applies uses up the press: pause, open choice, line being typed, and last
// the step forward. A line still being typed therefore takes two presses to pass.
void GraphicConversation::OnPanelPressed() {
    const DialogsController* dialogs = stage::World::FindObjectOfType<DialogsController>();
    if (dialogs && dialogs->IsGamePaused()) return;
    // The choice waits for one of its buttons.
    if (stage::Object* choice = _choiceDialog.Get(); choice && choice->IsActiveInHierarchy()) return;
    if (_isAnimationPlaying) {
        if (stage::WorldText* label = text.Get()) {
            // The reveal is killed before the full text goes in, or its next step could cut the
            // line short again. The voice is not stopped here and may play on until the next
            // StopVoice.
            TextRevealExtensions::KillActions(label);
            label->SetText(_currText);
        }
        // Lowered here directly, so the next press gets through to OnClickDialog without waiting
        // for the reveal's callback.
        _isAnimationPlaying = false;
        return;
    }
    if (DialogSystemController* system = DialogSystemController::Instance.Get()) system->OnClickDialog();
}

// --- Choice

void GraphicConversation::ApplyChoiceTexts() {
    const std::string path = ContentPaths::LanguageFolder() + StoryTexts::RESOURCE_NAME;
    std::shared_ptr<StoryTexts> texts;
    // A language without its own texts falls through to the master language's copy below.
    if (stage::Resources::Exists(typeid(StoryTexts), path)) texts = stage::Resources::Load<StoryTexts>(path);
    if (!texts) texts = stage::Resources::Load<StoryTexts>(ContentPaths::LanguageFolder(ContentPaths::MASTER_LANGUAGE) +
                                                           StoryTexts::RESOURCE_NAME);
    // With neither copy available, the labels keep the wording they already have.
    if (!texts) return;
    SetLabel(_choiceQuestion, texts->choiceQuestion);
    SetLabel(_firstChoiceLabel, texts->choiceFirst);
    SetLabel(_secondChoiceLabel, texts->choiceSecond);
}

void GraphicConversation::ShowChoiceDialogWithPrefix(std::function<void(int)> receiver) {
    if (DialogSystemController* system = DialogSystemController::Instance.Get()) {
        // Two null conversations mean a showing without lines. With no dialog system the panel is
        // simply switched on.
        system->SetGraphicConversation(this, nullptr, nullptr);
    } else if (GetObject()) {
        GetObject()->SetActive(true);
    }
    SetShown(_convPanel, false);
    SetShown(background, true);
    // Writes the standard wording, which is why SetChoiceTexts has to come after this method:
    // called earlier, its texts would be overwritten here.
    ApplyChoiceTexts();
    SetShown(_choiceDialog, true);
    _userChoosedVersion = std::move(receiver);
    _choiceInsideConversation = false;
}

void GraphicConversation::SetChoiceTexts(const std::string& question, const std::string& first,
                                         const std::string& second) {
    SetLabel(_choiceQuestion, question);
    SetLabel(_firstChoiceLabel, first);
    SetLabel(_secondChoiceLabel, second);
}

// Touches neither the background nor the dialog system, because the conversation around the choice
// is still running and will end by itself.
void GraphicConversation::ShowChoiceAfterLines(std::function<void(int)> receiver) {
    SetShown(_convPanel, false);
    ApplyChoiceTexts();
    SetShown(_choiceDialog, true);
    _userChoosedVersion = std::move(receiver);
    _choiceInsideConversation = true;
}

// hideBackground matters for a choice on its own panel; inside a conversation the background stays
// as it is, whichever button was pressed.
void GraphicConversation::EndChoice(int version, bool hideBackground) {
    SetShown(_choiceDialog, false);
    SetShown(_convPanel, true);
    if (!_choiceInsideConversation) {
        if (hideBackground) SetShown(background, false);
        // The showing is closed before the receiver runs, so a conversation the receiver starts is
        // not ended by this call.
        if (DialogSystemController* system = DialogSystemController::Instance.Get()) system->OnConversetionCompleted();
    }
    // The receiver may start the next conversation, which sets its own receiver.
    std::function<void(int)> receiver = _userChoosedVersion;
    // Calling the copy keeps the function alive even if it replaces _userChoosedVersion while it
    // runs.
    if (receiver) receiver(version);
}

void GraphicConversation::FirstVersionClicked() {
    // EndChoice hides the dialog, so a second click on either button stops here and the choice is
    // not answered twice.
    if (stage::Object* choice = _choiceDialog.Get(); !choice || !choice->IsActiveInHierarchy()) return;
    EndChoice(1, false);
    LogChoice("choice_let_him_go");
}

void GraphicConversation::SecondVersionClicked() {
    if (stage::Object* choice = _choiceDialog.Get(); !choice || !choice->IsActiveInHierarchy()) return;
    // Passes version 2 and, unlike the first button, asks for the background to be hidden.
    EndChoice(2, true);
    // Logged after EndChoice, and so after the receiver has already acted on the version.
    LogChoice("choice_arrest_him");
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::GraphicConversation, "GraphicConversation")
