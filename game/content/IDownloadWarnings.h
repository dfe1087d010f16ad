#pragma once

namespace hog {

// Whether a download warning is up; while it is, the download bar stands still.
class IDownloadWarnings {
public:
    virtual ~IDownloadWarnings() = default;
    virtual bool ThereIsAnError() const = 0;
};

}  // namespace hog
