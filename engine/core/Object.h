#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace stage {

// A node of the scene: a name, an active flag, a transform, ordered children and components.
// Objects in the world are owned by their parent or by their scene; detached objects (being
// built by a loader or a template clone) get no lifecycle callbacks until they are adopted.
class Object {
public:
    // A new object in the world: a root of the active scene, or a child of `parent`.
    static Object* Create(std::string name, Object* parent = nullptr);
    // A new object outside the world, for loaders and clones; see World::Adopt.
    static std::unique_ptr<Object> CreateDetached(std::string name);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool IsActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active, and in the world.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsInWorld() const { return _inWorld; }
    bool IsPendingDestroy() const { return _pendingDestroy; }
    bool IsSurviving() const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    Object* GetParent() const { return _parent; }
    size_t GetChildCount() const { return _children.size(); }
    Object* GetChild(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    int GetSiblingIndex() const;
    // Moves under another parent (nullptr: a root of the scene this object is in). With
    // keepWorldPosition the world position, rotation and scale stay as they were.
    void SetParent(Object* parent, bool keepWorldPosition = true);
    // A descendant by names joined with "/" ("Panel/Slot 1"), active or not.
    Object* FindChild(std::string_view path) const;
    // "Root/Child/Leaf" from the top of the hierarchy.
    std::string GetPath() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Takes a component made elsewhere (the content loader).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroying) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (c->_destroying) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Calls `visit` with each component of type T, in order, without gathering them first.
    template <class T, class F>
    void ForEachComponent(F&& visit) const {
        for (const auto& c : _components) {
            if (c->_destroying) continue;
            if (T* t = dynamic_cast<T*>(c.get())) visit(t);
        }
    }
    // This object first, then descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _inWorld) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children) {
            if (!includeInactive && !child->_activeSelf) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    size_t GetComponentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

    uint32_t HandleIndex() const { return _handleIndex; }
    Ref<Object> GetRef() { return Ref<Object>(this); }

private:
    friend class World;
    friend class Component;

    explicit Object(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && _inWorld && !_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : _children) {
            if (!includeInactive && !child->_activeSelf) continue;
            child->CollectInChildren<T>(out, includeInactive);
        }
    }
    std::unique_ptr<Object> DetachChild(Object* child);

    std::string _name;
    Transform _transform;
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _handleIndex = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _inWorld = false;
    bool _pendingDestroy = false;
    bool _surviving = false;  // set on surviving roots only
};

// Marks the single instance of a controller. A later duplicate destroys its own object and
// returns false, so its caller does nothing else.
template <class T>
bool ClaimSingleInstance(Ref<T>& instance, T* self);

}  // namespace stage

#include "engine/core/World.h"

template <class T>
bool stage::ClaimSingleInstance(Ref<T>& instance, T* self) {
    T* current = instance.Get();
    if (current && current != self) {
        World::Destroy(self->GetObject());
        return false;
    }
    instance = Ref<T>(self);
    return true;
}

template <class T>
T* stage::Component::GetComponent() const {
    return _object ? _object->GetComponent<T>() : nullptr;
}
