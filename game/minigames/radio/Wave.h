#pragma once
#include <memory>

namespace stage {
class AudioClip;
}

namespace hog {

// The radio's three bands.
enum class WaveNames { AM = 0, FM = 1, RadioST = 2 };

// One band of the radio: its station's music and where on the dial the station lies.
struct Wave {
    WaveNames RadioWave = WaveNames::AM;
    std::shared_ptr<stage::AudioClip> Clip;
    float ArrowXPosition = 0;
    // Its station's conversation has been shown.
    bool WasShown = false;
};

}  // namespace hog
