#pragma once
#include <string_view>

namespace hog {

// What the scene flow asks the content loader: whether a chapter is already on the device,
// whether a load from the device cache has happened in this run, and whether a load runs now.
class IContentLoaderState {
public:
    virtual ~IContentLoaderState() = default;
    virtual bool FileExists(std::string_view folderName, int chapterNumber) const = 0;
    virtual bool IsLoadedLocally() const = 0;
    virtual bool IsDownloading() const = 0;
};

}  // namespace hog
