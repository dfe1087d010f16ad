#pragma once

namespace hog {

// The packages screen's effects; a scene without them plays none.
class IMenuSounds {
public:
    virtual ~IMenuSounds() = default;
    virtual void PlayButtonSound() = 0;
    virtual void PlayChapterProgressSound() = 0;
    virtual void PlayClueFoundSound() = 0;
    virtual void PlayChapterUnlockSound() = 0;
    virtual void PlayEnergyRefillSound() = 0;
};

}  // namespace hog
