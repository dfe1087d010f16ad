#pragma once

namespace stage {

// Work that finishes on a later frame (a scene load, opening a packed file, a web request).
// Routines wait for one with `co_await op` (op being a std::shared_ptr to a subclass); the
// frame loop polls IsDone once per frame on the main thread. Results are read on the main
// thread only, after IsDone is true.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    // True once the operation has finished, whether it succeeded or failed.
    virtual bool IsDone() const = 0;
    // 0..1; 1 once done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace stage
