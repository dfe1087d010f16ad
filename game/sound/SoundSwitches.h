#pragma once
#include "engine/core/Handle.h"

namespace stage {
class AudioSource;
}

namespace hog {

// The three switches of the settings dialog, read from the store at every play (never cached),
// and the plays that obey them. Without a store every switch reads as on.
class SoundSwitches {
public:
    static bool IsSoundOn();
    static bool IsMusicOn();
    static bool IsVoiceoverOn();

    // Plays the source from the start when effects are on; a missing source is skipped.
    static void PlayEffect(const stage::Ref<stage::AudioSource>& source);
    static void PlayEffect(stage::AudioSource* source);
    static void Stop(const stage::Ref<stage::AudioSource>& source);
};

}  // namespace hog
