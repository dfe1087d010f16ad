/*
 * Runs one open on its own thread and publishes the outcome through an atomic flag; a second flag
 * asks the worker to stop.
 */
#include "engine/assets/pack/PackedFileOpen.h"

#include "engine/assets/pack/PackedFile.h"

#include <system_error>

namespace stage {

PackedFileOpen::~PackedFileOpen() {
    _cancelled.store(true, std::memory_order_relaxed);
    // The worker notices the flag only when it reports progress, so this waits until then or until
    // the work ends.
    if (_worker.joinable()) _worker.join();
}

void PackedFileOpen::Start(Work work) {
    // The worker only touches this object, which waits for it in its destructor.
    try {
        _worker = std::thread([this, work = std::move(work)] {
        std::string error;
        std::shared_ptr<PackedFile> file = work(error, [this](float share) {
            _progress.store(share, std::memory_order_relaxed);
            return !_cancelled.load(std::memory_order_relaxed);
        });
        _file = std::move(file);
        _error = _file ? std::string() : (error.empty() ? std::string("cannot open packed file") : error);
        // Stored last: the release pairs with the acquire in IsDone, so whoever sees true also
        // sees _file and _error.
        _done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        _error = std::string("cannot start a worker to open the packed file: ") + e.what();
        _done.store(true, std::memory_order_release);
    }
}

}  // namespace stage
