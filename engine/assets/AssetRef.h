#pragma once
#include <memory>
#include <string>

namespace stage {

// The resource path of a sprite, clip, font or template that a field names. The path is what
// content and cloning copy; the asset itself is loaded on first use and then kept, so an
// object keeps what it showed even after the source of the asset is released.
class AssetRefBase {
public:
    AssetRefBase() = default;
    explicit AssetRefBase(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    void SetPath(std::string path) {
        _path = std::move(path);
        _loaded.reset();
        _tried = false;
    }
    bool IsSet() const { return !_path.empty(); }

protected:
    std::string _path;
    mutable std::shared_ptr<void> _loaded;
    // A path that did not load is not tried again every frame (one diagnostic, not thousands).
    mutable bool _tried = false;
};

// A typed asset reference: AssetRef<Template>, AssetRef<Sprite>... Get loads through
// Resources (null when missing, with a diagnostic from the resource layer).
template <class T>
class AssetRef : public AssetRefBase {
public:
    using AssetType = T;
    using AssetRefBase::AssetRefBase;

    std::shared_ptr<T> Get() const;
    // The same without taking a share of it (for a look every frame); loads it as Get does.
    T* Peek() const {
        if (_loaded) return static_cast<T*>(_loaded.get());
        return Get().get();
    }
    // An asset made in code rather than named by path (kept as it is; the path is cleared).
    void Set(std::shared_ptr<T> asset) {
        _path.clear();
        _loaded = std::move(asset);
        _tried = true;
    }
};

}  // namespace stage

#include "engine/assets/Resources.h"

template <class T>
std::shared_ptr<T> stage::AssetRef<T>::Get() const {
    if (_loaded) return std::static_pointer_cast<T>(_loaded);
    if (_path.empty() || _tried) return nullptr;
    _tried = true;
    _loaded = Resources::Load<T>(_path);
    return std::static_pointer_cast<T>(_loaded);
}
