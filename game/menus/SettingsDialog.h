#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Slider;
class Sprite;
class Text;
class UiImage;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The settings dialog: the effects, music and voice-over switches and the language, picked
// with arrows through the ten languages and shown by code and flag. Nothing is kept until
// Save, which stores the switches and the language, switches the game's language and starts
// or stops the music of the scene's sound component at once.
class SettingsDialog : public stage::Component {
public:
    static void Describe(stage::Schema<SettingsDialog>& s);

    // The language list in the dialog's order.
    static constexpr const char* LANGUAGE_LIST[] = {"EN", "PT", "ES", "FR", "DE", "IT", "JA", "KO", "ZH", "RU"};

    void MusicSwitchClicked();
    void SoundSwitchClicked();
    void VoiceoverSwitchClicked();
    void SwitchToRight();
    void SwitchToLeft();
    void BgMusicSliderValueChanged(float value);
    void AmbientMusicSliderValueChanged(float value);
    void SaveButtonClicked();

    bool IsSoundOn() const { return soundIsOn; }
    bool IsMusicOn() const { return musicIsOn; }
    bool IsVoiceoverOn() const { return voiceoverIsOn; }
    const std::string& GetShownLanguage() const { return _availableLanguages[size_t(index)]; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowLanguage();
    void ShowSwitches();

    // Configuration
    stage::Ref<stage::Text> musicOnOffText;
    stage::Ref<stage::Text> soundOnOffText;
    stage::Ref<stage::Text> voiceoverOnOffText;
    stage::Ref<stage::Text> LanguageText;
    stage::Ref<stage::Slider> bgMusicSlider;
    stage::Ref<stage::Slider> ambientSlider;
    stage::Ref<stage::Text> BgMusicSliderValueText;
    stage::Ref<stage::Text> AmbientSliderValueText;
    stage::Ref<stage::UiImage> _flagImage;
    std::vector<stage::AssetRef<stage::Sprite>> _flags;
    // The switch pictures, on and off, and the images that show them (optional).
    stage::AssetRef<stage::Sprite> _switchOnSprite;
    stage::AssetRef<stage::Sprite> _switchOffSprite;
    stage::Ref<stage::UiImage> _musicSwitchImage;
    stage::Ref<stage::UiImage> _soundSwitchImage;
    stage::Ref<stage::UiImage> _voiceoverSwitchImage;

    // Run-time state
    bool soundIsOn = true;
    bool musicIsOn = true;
    bool voiceoverIsOn = true;
    int index = 0;
    std::vector<std::string> _availableLanguages;
};

}  // namespace hog
