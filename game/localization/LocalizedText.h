#pragma once
#include <string>

#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// An interface label (or a label drawn in the world) whose text comes from the player's language's string table by key. It
// follows the locale layer: relabelled when shown and at once when the language changes.
class LocalizedText : public stage::Component {
public:
    static void Describe(stage::Schema<LocalizedText>& s);

    static constexpr const char* DEFAULT_TABLE = "UI/Strings";

    // The text of the key in the selected locale's table ("languages/<locale>/" + table); the
    // key itself (logged) when the table or the key is missing.
    static std::string Translate(const std::string& key, const std::string& table = DEFAULT_TABLE);
    // The locale code the tables are read in: the locale layer's selection, else the stored
    // language when it is one of the game's, else "en".
    static std::string TableLanguage();

    void SetKey(std::string key);
    const std::string& GetKey() const { return key; }
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Configuration
    std::string key;
    std::string table = DEFAULT_TABLE;

    int _listener = 0;
};

}  // namespace hog
