#include "engine/services/AssetAddressing.h"

#include "engine/core/Time.h"

namespace stage {

namespace {

class Initialization final : public AsyncOperation {
public:
    Initialization() : _startFrame(Time::FrameCount()) {}
    bool IsDone() const override { return Time::FrameCount() > _startFrame; }

private:
    uint64_t _startFrame;
};

std::shared_ptr<AsyncOperation>& Current() {
    static auto* current = new std::shared_ptr<AsyncOperation>;
    return *current;
}

}  // namespace

std::shared_ptr<AsyncOperation> AssetAddressing::InitializeAsync() {
    // Resources resolve lazily from their roots and mounted files, so the catalogue is ready as
    // soon as a frame has passed; the game still awaits it like any initialisation.
    if (!Current() || Current()->IsDone()) Current() = std::make_shared<Initialization>();
    return Current();
}

bool AssetAddressing::IsInitialized() { return Current() && Current()->IsDone(); }

void AssetAddressing::Reset() { Current().reset(); }

}  // namespace stage
