#pragma once
#include "engine/core/Component.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The navigation panel of the meta game, listing every location with its progress. Its map and
// close buttons open and close it; the entries do the rest.
class MetaGameNavigationPanel : public stage::Component {
public:
    static void Describe(stage::Schema<MetaGameNavigationPanel>& s);

    void Show();
    void Hide();
};

}  // namespace hog
