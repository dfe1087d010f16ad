#pragma once
#include "engine/ui/LayoutGroup.h"

namespace stage {

template <class T>
class Schema;

// Lines its children up left to right (see LayoutGroup).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    static void Describe(Schema<HorizontalLayoutGroup>& s);

    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace stage
