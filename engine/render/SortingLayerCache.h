#pragma once
#include <cstdint>
#include <string>

#include "engine/render/SortingLayers.h"

namespace stage {

// A drawable's sorting-layer position, looked up by name once and again only when the layer
// list or the name changes (content writes the name field directly).
class SortingLayerCache {
public:
    int Order(const std::string& layerName) const {
        if (_version != SortingLayers::Version() || layerName != _name) {
            _order = SortingLayers::Order(layerName);
            _version = SortingLayers::Version();
            _name = layerName;
        }
        return _order;
    }

private:
    mutable std::string _name;
    mutable int _order = 0;
    mutable uint32_t _version = UINT32_MAX;
};

}  // namespace stage
