#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Text;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackagesTexts;

// Puts the player's language into the fixed labels of the packages scene (menu page entries,
// back button, meta-game entry) when the scene starts and whenever the language changes. Labels
// not listed are not touched; a text missing in the language leaves its labels as authored.
class PackagesLabels : public stage::Component {
public:
    static void Describe(stage::Schema<PackagesLabels>& s);
    void ShowTexts(const PackagesTexts& texts);
    void Refresh();

protected:
    void Start() override { Refresh(); }

private:
    static void Put(const std::vector<stage::Ref<stage::Text>>& labels, const std::string& text);

    // Configuration
    std::vector<stage::Ref<stage::Text>> menuTitle;
    std::vector<stage::Ref<stage::Text>> part1Entry;
    std::vector<stage::Ref<stage::Text>> casesEntry;
    std::vector<stage::Ref<stage::Text>> part2Entry;
    std::vector<stage::Ref<stage::Text>> comingSoonEntry;
    std::vector<stage::Ref<stage::Text>> back;
    std::vector<stage::Ref<stage::Text>> agency;
};

}  // namespace hog
