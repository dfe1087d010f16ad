#pragma once

namespace hog {

// The episode scene's effects that accompany two of its dialogs.
class IDialogSounds {
public:
    virtual ~IDialogSounds() = default;
    virtual void PlayTimeUpSound() = 0;
    virtual void PlayClueFoundSound() = 0;
};

}  // namespace hog
