#pragma once

namespace hog {

// A screen that shows texts in the player's language: told when the language changes so that it
// relabels itself at once (found by type when the change happens).
class ILanguageListener {
public:
    virtual ~ILanguageListener() = default;
    virtual void LanguageChanged() = 0;
};

}  // namespace hog
