#pragma once
#include <memory>
#include <string>
#include <vector>

namespace stage {
class AudioClip;
}

namespace hog {

// The voice sets that came with downloaded content: the clips of the set with this name, one per
// line, or none when no loaded file carries it.
class IVoiceSets {
public:
    virtual ~IVoiceSets() = default;
    virtual std::vector<std::shared_ptr<stage::AudioClip>> GetAudios(const std::string& setName) = 0;
};

}  // namespace hog
