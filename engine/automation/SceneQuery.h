#pragma once
// Internal to automation: includes the JSON library; keep it out of other headers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector.h"

namespace stage {

class Object;
class Component;
struct TypeInfo;

// What the automation driver sees of the world: objects found by path, name or component type
// across the surviving set and the scene, where each sits on the screen, and their description
// as JSON. Screen points are pixels from the lower-left corner, as the input queue takes them.
class SceneQuery {
public:
    using Json = nlohmann::ordered_json;

    // Every object depth-first, surviving roots first, then the scene in load order.
    static void Walk(const std::function<void(Object&)>& visit, bool includeInactive);
    static Object* ByPath(std::string_view path, bool includeInactive);
    static std::vector<Object*> ByName(std::string_view name, bool includeInactive);
    static std::vector<Object*> ByType(const TypeInfo& type, bool includeInactive);

    // The registered name of the component's type, or a readable C++ name when unregistered.
    static std::string TypeName(const Component& component);
    // The world point seen at the screen point by the main camera; nothing without a camera.
    static std::optional<Vec2> WorldToScreen(Vec3 world);
    static std::optional<Vec3> ScreenToWorld(Vec2 screen);
    // Where a tap on the object lands: the centre of its collider, else of its interface rect
    // (through the camera of a camera-attached canvas, in pixels on an overlay). Nothing when it
    // has neither, when its rect is on no canvas, or when no camera sees its collider.
    static std::optional<Vec2> TapPoint(const Object& object);

    // {"path","name","active","components","world","screen"}; screen is the tap point, else the
    // object's position, null when no camera sees it.
    static Json Describe(const Object& object);
    // The object and its descendants: name, active, components (with every registered field's
    // value when asked), world position, children.
    static Json Tree(const Object& object, bool withFields);
    // The string an interface label or world text on the object shows, tags included; nothing
    // when it has neither.
    static std::optional<std::string> TextOf(const Object& object);
    // A registered field's value; nothing when the type, the component or the field is unknown.
    static std::optional<Json> Field(const Object& object, std::string_view type, std::string_view field);
};

}  // namespace stage
