#pragma once
#include "engine/ui/LayoutGroup.h"

namespace stage {

// Lines its children up left to right (see LayoutGroup).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace stage
