#pragma once

namespace hog {

// What the loading screen asks the content loader about the request it is waiting for: whether
// it is a background prefetch (which the player never sees) and how far its download has got.
class IDownloadProgress {
public:
    virtual ~IDownloadProgress() = default;
    virtual bool DownloadingInBackgroundMode() const = 0;
    // 0 to 1.
    virtual float GetDownloadedPercent() const = 0;
};

}  // namespace hog
