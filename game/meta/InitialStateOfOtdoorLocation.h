#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The outdoor location as it looks before any work: content may call it to put the untouched
// state back.
class InitialStateOfOtdoorLocation : public stage::Component {
public:
    static void Describe(stage::Schema<InitialStateOfOtdoorLocation>& s);

    void Complete();

private:
    // Configuration
    std::vector<stage::Ref<stage::Object>> _needToEnable;
    std::vector<stage::Ref<stage::Object>> _needToGone;
};

}  // namespace hog
