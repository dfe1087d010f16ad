#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace stage {

// Our localization layer: the list of locales (language codes in the game's language order), the
// selected one, and listeners that scene texts use to follow it. Initialisation is asynchronous
// like a real package's; the game waits for it before selecting a locale.
class Localization {
public:
    // Starts initialising with these locale codes; done on a later frame.
    static std::shared_ptr<AsyncOperation> Initialize(std::vector<std::string> localeCodes);
    static bool IsInitialized();
    // The operation of the initialisation under way or finished (null before Initialize).
    static std::shared_ptr<AsyncOperation> InitializationOperation();

    static const std::vector<std::string>& Locales();
    // Selects by index in the locale list; an index outside it is refused (false, logged).
    static bool SelectLocale(int index);
    static int SelectedIndex();
    // The selected code, or "" before a selection.
    static std::string SelectedCode();

    static int AddLocaleChangedListener(std::function<void(const std::string& code)> listener);
    static void RemoveLocaleChangedListener(int id);

    static void Reset();
};

}  // namespace stage
