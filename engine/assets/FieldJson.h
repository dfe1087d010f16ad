#pragma once
// Internal: includes the JSON library; keep it out of other headers.
#include <nlohmann/json.hpp>

#include "engine/assets/ValueType.h"

namespace stage {

// A registered field's value as JSON, in the content format where one exists. References read
// as the path of the referenced object ("Root/Panel/Timer"), assets as their resource path.
class FieldJson {
public:
    static nlohmann::json Write(const ValueType& type, const void* value);
};

}  // namespace stage
