#pragma once
#include <string>

namespace stage {

// An authored record loaded by resource path (chapter info, conversations, reward bundles...).
// Game types derive from it, register their fields with the type registry, and are loaded from
// "<path>.asset.json" files whose "type" names the registered type. Loaded assets are shared
// and cached by the resource layer; their name is the file name without its extension.
class DataAsset {
public:
    static constexpr const char* FILE_SUFFIX = ".asset.json";

    DataAsset() = default;
    virtual ~DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    // "Old Key" for "Clues/Old Key.asset.json", as the file is spelled on disk.
    const std::string& GetName() const { return _name; }
    // The path it was found under, without the suffix ("Clues/Old Key").
    const std::string& GetResourcePath() const { return _resourcePath; }

    void SetIdentity(std::string resourcePath, std::string name) {
        _resourcePath = std::move(resourcePath);
        _name = std::move(name);
    }

private:
    std::string _name;
    std::string _resourcePath;
};

}  // namespace stage
