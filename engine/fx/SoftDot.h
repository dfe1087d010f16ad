#pragma once
#include <memory>

namespace stage {

class Sprite;

// The picture particles and trails use when content gives them none: a white disc with a soft
// edge, made once in code.
class SoftDot {
public:
    static std::shared_ptr<Sprite> Get();
};

}  // namespace stage
