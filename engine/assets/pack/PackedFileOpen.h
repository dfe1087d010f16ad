#pragma once
#include "engine/core/AsyncOperation.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace stage {

class PackedFile;

// A packed file being opened and checked on a worker thread. Poll IsDone (or co_await it in a
// routine); once done, Succeeded says which, with File or Error. Dropping the operation early
// stops the worker at its next piece of work and waits for it.
class PackedFileOpen : public AsyncOperation {
public:
    ~PackedFileOpen() override;
    PackedFileOpen(const PackedFileOpen&) = delete;
    PackedFileOpen& operator=(const PackedFileOpen&) = delete;

    bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    float Progress() const override { return IsDone() ? 1.0f : _progress.load(std::memory_order_relaxed); }

    // Read these once IsDone is true.
    bool Succeeded() const { return IsDone() && _file != nullptr; }
    const std::string& Error() const { return _error; }
    std::shared_ptr<PackedFile> File() const { return IsDone() ? _file : nullptr; }

private:
    friend class PackedFile;
    using Work = std::function<std::shared_ptr<PackedFile>(std::string& error, const std::function<bool(float)>& progress)>;

    PackedFileOpen() = default;
    void Start(Work work);

    std::atomic<bool> _done{false};
    std::atomic<float> _progress{0.0f};
    std::atomic<bool> _cancelled{false};
    std::string _error;
    std::shared_ptr<PackedFile> _file;
    std::thread _worker;
};

}  // namespace stage
