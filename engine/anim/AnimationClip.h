#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedValue.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Binding.h"

namespace stage {

class Sprite;

// One keyframed state animation: a length, whether it loops, tracks that key properties of the
// animated object or its children, and events that call a bound method on the animated object
// at a time. Loaded by resource path from "<path>.anim.json":
//
//   {"name": "lockAnim", "length": 1, "loop": false,
//    "tracks": [{"path": "Shackle", "property": "localPosition.y", "keys": [{"time": 0, "value": 0}, ...]},
//               {"path": "", "property": "SpriteRenderer.color", "keys": [{"time": 0, "value": "#FFFFFF00"}]}],
//    "events": [{"time": 1, "method": "LockPanel.OnLockOpened", "arg": 2}]}
//
// Properties: localPosition, localScale (all axes, [x, y(, z)]) or one axis (".x", ".y", ".z"),
// localRotation (degrees), active, "<Type>.enabled" for a component type, and the
// "<Type>.<property>" entries of AnimatedProperties (sprite, color, alpha of a sprite renderer).
class AnimationClip {
public:
    static constexpr const char* FILE_SUFFIX = ".anim.json";

    enum class Property {
        POSITION,
        POSITION_X,
        POSITION_Y,
        POSITION_Z,
        ROTATION,
        SCALE,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        ACTIVE,
        ENABLED,    // of the component named by `componentType`
        COMPONENT,  // through an AnimatedProperties writer
    };
    struct Key {
        float time = 0;
        AnimatedValue value;
        AssetRef<Sprite> sprite;  // sprite keys: loaded when first shown
    };
    struct Track {
        std::string path;  // child path from the animated object; "" is the object itself
        Property property = Property::POSITION;
        AnimatedKind kind = AnimatedKind::NUMBER;
        std::string componentType;  // ENABLED and COMPONENT tracks
        std::string propertyName;   // as authored, for messages
        std::vector<Key> keys;      // sorted by time, at least one
    };
    struct Event {
        float time = 0;
        std::string method;  // "Component.Method"
        BindingArg arg;
    };

    // Reads a clip; null with the reason in `error` when it does not hold together. `name`
    // is used when the file names none.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json, const std::string& name,
                                                std::string* error = nullptr);

    const std::string& GetName() const { return _name; }
    float GetLength() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<Track>& Tracks() const { return _tracks; }
    const std::vector<Event>& Events() const { return _events; }

    // The track's value at `time`: linear between keys for numbers, vectors and colours, the
    // last key at or before the time for flags and sprites; the first key before it starts.
    static AnimatedValue Sample(const Track& track, float time);

private:
    std::string _name;
    float _length = 0;
    bool _loop = false;
    std::vector<Track> _tracks;
    std::vector<Event> _events;
};

}  // namespace stage
