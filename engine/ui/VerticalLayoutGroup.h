#pragma once
#include "engine/ui/LayoutGroup.h"

namespace stage {

template <class T>
class Schema;

// Lines its children up top to bottom (see LayoutGroup).
class VerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(Schema<VerticalLayoutGroup>& s);

    VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace stage
