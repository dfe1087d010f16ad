/*
 * Holds a working copy of the switches and the chosen language while the dialog is open. OnEnable
 * loads that copy from the preferences and the saved language, the click handlers change it and
 * redraw, and SaveButtonClicked alone writes it back, announces the language and starts or stops
 * the music. The language is kept as an index into the list that Awake fills, so Awake must have
 * run before OnEnable searches it.
 */
#include "game/menus/SettingsDialog.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/localization/LanguagesController.h"
#include "game/localization/LocalizedText.h"
#include "game/sound/SFXForPackagesScreen.h"
#include "game/sound/SFXMetaGameSounds.h"
#include "game/sound/SFXPlayingGameplaySounds.h"

namespace hog {

namespace {

void ShowOnOff(const stage::Ref<stage::Text>& label, bool on) {
    if (stage::Text* text = label.Get()) text->SetText(LocalizedText::Translate(on ? "settings.on" : "settings.off"));
}

// A missing sprite leaves the image with the picture it already has, instead of blanking it.
void ShowSwitchPicture(const stage::Ref<stage::UiImage>& image, const stage::AssetRef<stage::Sprite>& onSprite,
                       const stage::AssetRef<stage::Sprite>& offSprite, bool on) {
    stage::UiImage* picture = image.Get();
    if (!picture) return;
    if (std::shared_ptr<stage::Sprite> sprite = on ? onSprite.Get() : offSprite.Get()) picture->SetSprite(std::move(sprite));
}

// While the preferences are not open every switch reads as on, and the short circuit keeps Get
// from being called. Once they are open only a stored 1 means on; any other number reads as off.
bool ReadSwitch(const IntPref& pref) { return !GamePreferences::IsOpen() || GamePreferences::Get(pref) == 1; }

}  // namespace

// The strings are the names the schema uses, so a C++ member can be renamed freely as long as its
// string stays the same.
void SettingsDialog::Describe(stage::Schema<SettingsDialog>& s) {
    s.Field("musicOnOffText", &SettingsDialog::musicOnOffText);
    s.Field("soundOnOffText", &SettingsDialog::soundOnOffText);
    s.Field("voiceoverOnOffText", &SettingsDialog::voiceoverOnOffText);
    s.Field("LanguageText", &SettingsDialog::LanguageText);
    s.Field("bgMusicSlider", &SettingsDialog::bgMusicSlider);
    s.Field("ambientSlider", &SettingsDialog::ambientSlider);
    s.Field("BgMusicSliderValueText", &SettingsDialog::BgMusicSliderValueText);
    s.Field("AmbientSliderValueText", &SettingsDialog::AmbientSliderValueText);
    s.Field("_flagImage", &SettingsDialog::_flagImage);
    s.Field("_flags", &SettingsDialog::_flags);
    s.Field("_switchOnSprite", &SettingsDialog::_switchOnSprite);
    s.Field("_switchOffSprite", &SettingsDialog::_switchOffSprite);
    s.Field("_musicSwitchImage", &SettingsDialog::_musicSwitchImage);
    s.Field("_soundSwitchImage", &SettingsDialog::_soundSwitchImage);
    s.Field("_voiceoverSwitchImage", &SettingsDialog::_voiceoverSwitchImage);
    s.State("soundIsOn", &SettingsDialog::soundIsOn);
    s.State("musicIsOn", &SettingsDialog::musicIsOn);
    s.State("voiceoverIsOn", &SettingsDialog::voiceoverIsOn);
    s.State("index", &SettingsDialog::index);
    s.Method("MusicSwitchClicked", &SettingsDialog::MusicSwitchClicked);
    s.Method("SoundSwitchClicked", &SettingsDialog::SoundSwitchClicked);
    s.Method("VoiceoverSwitchClicked", &SettingsDialog::VoiceoverSwitchClicked);
    s.Method("SwitchToRight", &SettingsDialog::SwitchToRight);
    s.Method("SwitchToLeft", &SettingsDialog::SwitchToLeft);
    s.Method("BgMusicSliderValueChanged", &SettingsDialog::BgMusicSliderValueChanged);
    s.Method("AmbientMusicSliderValueChanged", &SettingsDialog::AmbientMusicSliderValueChanged);
    s.Method("SaveButtonClicked", &SettingsDialog::SaveButtonClicked);
}

void SettingsDialog::Awake() { _availableLanguages.assign(std::begin(LANGUAGE_LIST), std::end(LANGUAGE_LIST)); }

void SettingsDialog::OnEnable() {
    soundIsOn = ReadSwitch(PrefKeys::SOUND_STATE);
    musicIsOn = ReadSwitch(PrefKeys::MUSIC_STATE);
    voiceoverIsOn = ReadSwitch(PrefKeys::VOICEOVER_STATE);
    // The comparison is exact after this conversion, so the list entries have to be in upper case:
    // a saved "en" finds "EN" but would miss "En".
    const std::string current = stage::CaseMapping::ToUpperAscii(ProgressManager::GetLanguage());
    // Starting from 0 makes the first language the fallback when the saved code is not in the
    // list, and drops a choice left over from an earlier opening.
    index = 0;
    for (size_t i = 0; i < _availableLanguages.size(); ++i) {
        if (_availableLanguages[i] == current) index = int(i);
    }
    ShowLanguage();
    ShowSwitches();
}

// Redraws all three switches from their flags, so a handler has to change its flag before calling
// this.
void SettingsDialog::ShowSwitches() {
    ShowOnOff(musicOnOffText, musicIsOn);
    ShowOnOff(soundOnOffText, soundIsOn);
    ShowOnOff(voiceoverOnOffText, voiceoverIsOn);
    ShowSwitchPicture(_musicSwitchImage, _switchOnSprite, _switchOffSprite, musicIsOn);
    ShowSwitchPicture(_soundSwitchImage, _switchOnSprite, _switchOffSprite, soundIsOn);
    ShowSwitchPicture(_voiceoverSwitchImage, _switchOnSprite, _switchOffSprite, voiceoverIsOn);
}

// Text and flag share one index, so _flags must follow the order of the language list. If the flag
// list is shorter, or an entry has no sprite, the name still changes and the flag picture stays as
// it was.
void SettingsDialog::ShowLanguage() {
    if (_availableLanguages.empty()) return;
    if (stage::Text* text = LanguageText.Get()) text->SetText(_availableLanguages[size_t(index)]);
    stage::UiImage* flag = _flagImage.Get();
    if (flag && size_t(index) < _flags.size()) {
        if (std::shared_ptr<stage::Sprite> sprite = _flags[size_t(index)].Get()) flag->SetSprite(std::move(sprite));
    }
}

// Changes only the dialog's copy. Closing without saving loses it, because the next OnEnable reads
// the stored value again. The other two switches work the same way.
void SettingsDialog::MusicSwitchClicked() {
    musicIsOn = !musicIsOn;
    ShowSwitches();
}

void SettingsDialog::SoundSwitchClicked() {
    soundIsOn = !soundIsOn;
    ShowSwitches();
}

void SettingsDialog::VoiceoverSwitchClicked() {
    voiceoverIsOn = !voiceoverIsOn;
    ShowSwitches();
}

void SettingsDialog::SwitchToRight() {
    // An empty list would make the modulo below divide by zero.
    if (_availableLanguages.empty()) return;
    // Wraps at the end: with five languages, index 4 goes to 0.
    index = (index + 1) % int(_availableLanguages.size());
    ShowLanguage();
}

void SettingsDialog::SwitchToLeft() {
    if (_availableLanguages.empty()) return;
    // The first entry is handled apart because in C++ (0 - 1) % 5 is -1, not 4. With five
    // languages, index 0 goes to 4.
    index = index == 0 ? int(_availableLanguages.size()) - 1 : index - 1;
    ShowLanguage();
}

void SettingsDialog::BgMusicSliderValueChanged(float value) {
    if (stage::Text* text = BgMusicSliderValueText.Get()) text->SetText(stage::NumberFormat::ToShortest(value));
}

void SettingsDialog::AmbientMusicSliderValueChanged(float value) {
    if (stage::Text* text = AmbientSliderValueText.Get()) text->SetText(stage::NumberFormat::ToShortest(value));
}

// All four preferences are written before the language change is announced and the music players
// are called, so whatever reads them during those calls finds the new values.
void SettingsDialog::SaveButtonClicked() {
    GamePreferences::Set(PrefKeys::SOUND_STATE, soundIsOn ? 1 : 0);
    GamePreferences::Set(PrefKeys::MUSIC_STATE, musicIsOn ? 1 : 0);
    GamePreferences::Set(PrefKeys::VOICEOVER_STATE, voiceoverIsOn ? 1 : 0);
    // The code comes from the language on display, so stepping through the list with the arrows
    // takes effect only here.
    const std::string& code = GetShownLanguage();
    GamePreferences::Set(PrefKeys::LANGUAGE, code);
    if (LanguagesController* languages = LanguagesController::Instance.Get()) {
        languages->ChangeLanguage(code);
    } else {
        // No controller (a scene started on its own): the screens still hear of the change.
        LanguagesController::NotifyLanguageChanged();
    }
    // The switches apply to the music at once.
    if (SFXPlayingGameplaySounds* gameplay = SFXPlayingGameplaySounds::Instance.Get()) {
        // Only the music flag is acted on here; the sound and voice-over flags are just stored
        // above. Each of the three music players is looked up through its Instance and skipped
        // when there is none, so the dialog can save whichever of them are present.
        if (musicIsOn) {
            gameplay->PlayBackgroundSound();
        } else {
            gameplay->MusicIsOff();
            gameplay->StopAudioClip();
        }
    }
    if (SFXForPackagesScreen* packages = SFXForPackagesScreen::Instance.Get()) {
        if (musicIsOn) {
            packages->PlayBackgroundSound();
        } else {
            packages->MusicIsOff();
        }
    }
    if (SFXMetaGameSounds* meta = SFXMetaGameSounds::Instance.Get()) {
        if (musicIsOn) {
            meta->PlayBackgroundSound();
        } else {
            meta->MusicIsOff();
            meta->StopAudioClip();
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::SettingsDialog, "SettingsDialog")
