#pragma once
#include "engine/ui/LayoutGroup.h"

namespace stage {

// Lines its children up top to bottom (see LayoutGroup).
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace stage
