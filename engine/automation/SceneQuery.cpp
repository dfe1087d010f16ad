/*
 * Finds objects in the world and turns them into screen points and JSON for automation. Searches
 * by name and type share one depth-first walk, while a path lookup is left to World. Describe
 * combines an object's identity with TapPoint, and Tree recurses through the children to give a
 * whole hierarchy. Missing objects, cameras, types or fields come back as null or an empty
 * optional. No state is kept here, so each call reads the world as it is at that moment.
 */
#include "engine/automation/SceneQuery.h"

#include <typeinfo>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace stage {

namespace {

// An inactive object ends the descent, so its whole subtree is skipped along with it. The parent
// is visited before its children, and the child count is read again at each step.
void WalkFrom(Object& object, const std::function<void(Object&)>& visit, bool includeInactive) {
    if (!includeInactive && !object.IsActiveInHierarchy()) return;
    visit(object);
    for (size_t i = 0; i < object.GetChildCount(); ++i) WalkFrom(*object.GetChild(i), visit, includeInactive);
}

SceneQuery::Json Point(Vec3 p) { return SceneQuery::Json::array({p.x, p.y, p.z}); }
SceneQuery::Json Point(Vec2 p) { return SceneQuery::Json::array({p.x, p.y}); }

// Leaves out empty slots and components already marked for destruction, so searches and
// descriptions do not report something that is about to go.
std::vector<Component*> LiveComponents(const Object& object) {
    std::vector<Component*> out;
    for (size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (c && !c->IsBeingDestroyed()) out.push_back(c);
    }
    return out;
}

}  // namespace

void SceneQuery::Walk(const std::function<void(Object&)>& visit, bool includeInactive) {
    for (Object* root : World::Roots()) WalkFrom(*root, visit, includeInactive);
}

Object* SceneQuery::ByPath(std::string_view path, bool includeInactive) {
    // An empty path names no object, so World is not asked.
    if (path.empty()) return nullptr;
    return World::FindByPath(path, includeInactive);
}

std::vector<Object*> SceneQuery::ByName(std::string_view name, bool includeInactive) {
    std::vector<Object*> out;
    Walk([&](Object& o) {
        // Names need not be unique: each exact, case-sensitive match is kept, in walk order.
        if (o.GetName() == name) out.push_back(&o);
    }, includeInactive);
    return out;
}

std::vector<Object*> SceneQuery::ByType(const TypeInfo& type, bool includeInactive) {
    std::vector<Object*> out;
    Walk([&](Object& o) {
        for (Component* c : LiveComponents(o)) {
            if (type.isInstance(static_cast<const void*>(c))) {
                out.push_back(&o);
                // Leaves the visitor for this object only, so an object with two matching
                // components is listed once and the walk goes on.
                return;
            }
        }
    }, includeInactive);
    return out;
}

std::string SceneQuery::TypeName(const Component& component) {
    // The registered name comes first because it is the one Field looks types up by; the C++ name
    // is only for reading.
    if (const TypeInfo* type = TypeRegistry::TypeOf(component)) return type->name;
    return TypeRegistry::NameOf(typeid(component));
}

std::optional<Vec2> SceneQuery::WorldToScreen(Vec3 world) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Vec3 screen = camera->WorldToScreen(world);
    // The third coordinate is dropped, since callers need only the pixel position.
    return Vec2{screen.x, screen.y};
}

std::optional<Vec3> SceneQuery::ScreenToWorld(Vec2 screen) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    // On the plane z = 0, where the game's scenes lie.
    const float depth = -camera->GetTransform().GetPosition().z;
    return camera->ScreenToWorld(Vec3(screen, depth));
}

std::optional<Vec2> SceneQuery::TapPoint(const Object& object) {
    // A collider decides the result alone: when there is no main camera the answer is empty, and a
    // rect on the same object is not tried.
    if (const auto* collider = object.GetComponent<Collider2D>()) return WorldToScreen(collider->GetBounds().Center());
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Canvas* canvas = rect->GetCanvas();
        if (!canvas) return std::nullopt;
        // The rect's middle, wherever its pivot puts the object: halfway along the diagonal
        // also holds for turned and scaled elements.
        Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are used as opposite ends: (100, 50) and (300, 150) give (200, 100).
        return canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    return std::nullopt;
}

SceneQuery::Json SceneQuery::Describe(const Object& object) {
    // Json is the ordered kind, so keys appear in the output in the order they are assigned here.
    Json out = Json::object();
    out["path"] = object.GetPath();
    out["name"] = object.GetName();
    out["active"] = object.IsActiveInHierarchy();
    Json components = Json::array();
    for (Component* c : LiveComponents(object)) components.push_back(TypeName(*c));
    out["components"] = std::move(components);
    const Vec3 world = object.GetTransform().GetPosition();
    out["world"] = Point(world);
    std::optional<Vec2> screen = TapPoint(object);
    // Objects with neither collider nor usable rect fall back to their own position; without a
    // main camera this is empty too and becomes null below.
    if (!screen) screen = WorldToScreen(world);
    out["screen"] = screen ? Point(*screen) : Json(nullptr);
    return out;
}

// Unlike Walk with includeInactive off, this keeps inactive descendants and marks them through
// "active". The recursion passes withFields down unchanged, so the whole tree has one shape.
SceneQuery::Json SceneQuery::Tree(const Object& object, bool withFields) {
    Json out = Json::object();
    out["name"] = object.GetName();
    out["active"] = object.IsActiveInHierarchy();
    Json components = Json::array();
    for (Component* c : LiveComponents(object)) {
        // The shape of "components" depends on the flag: plain type names without fields, objects
        // with "type" and perhaps "fields" with them.
        if (!withFields) {
            components.push_back(TypeName(*c));
            continue;
        }
        Json entry = Json::object();
        entry["type"] = TypeName(*c);
        // A component of an unregistered type has no field list, so its entry carries only "type".
        if (const TypeInfo* type = TypeRegistry::TypeOf(*c)) {
            Json fields = Json::object();
            for (const FieldInfo* f : type->AllFields()) {
                if (auto text = TypeRegistry::ReadFieldJson(*c, f->name)) {
                    fields[f->name] = Json::parse(*text, nullptr, false);
                }
            }
            entry["fields"] = std::move(fields);
        }
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    out["world"] = Point(object.GetTransform().GetPosition());
    Json children = Json::array();
    for (size_t i = 0; i < object.GetChildCount(); ++i) children.push_back(Tree(*object.GetChild(i), withFields));
    out["children"] = std::move(children);
    return out;
}

std::optional<std::string> SceneQuery::TextOf(const Object& object) {
    // An interface label wins when an object carries both kinds of text.
    if (const auto* label = object.GetComponent<Text>()) return label->GetText();
    if (const auto* text = object.GetComponent<WorldText>()) return text->GetText();
    return std::nullopt;
}

// Each lookup depends on the one before: type, then component on the object, then field text, then
// its parsed value. The first that fails gives an empty result, so the caller cannot tell from it
// which one it was.
std::optional<SceneQuery::Json> SceneQuery::Field(const Object& object, std::string_view type, std::string_view field) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) return std::nullopt;
    const Component* component = info->FindOn(object);
    if (!component) return std::nullopt;
    const auto text = TypeRegistry::ReadFieldJson(*component, field);
    if (!text) return std::nullopt;
    Json value = Json::parse(*text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace stage
