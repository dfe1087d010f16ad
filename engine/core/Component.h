#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {

class Object;
class Transform;
struct Pointer;

// A behaviour or engine part on an object. The world calls the lifecycle callbacks in the order
// the engine fixes: Awake once when the object is first active, OnEnable on every activation,
// Start once before the first Update, then Update and LateUpdate every frame while active and
// enabled, OnDisable on every deactivation, OnDestroy when it is destroyed.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return _object; }
    Transform& GetTransform() const;

    // The component's own flag, independent of its object's active state.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the scene.
    bool IsActiveAndEnabled() const { return _enabledState; }
    bool IsBeingDestroyed() const { return _destroying; }

    // Runs the routine's body at once up to its first wait, then resumes it from the frame loop.
    // Refused (with a diagnostic, returning an empty handle) when the object is not active in the
    // scene. The routine dies when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    uint32_t HandleIndex() const { return _handleIndex; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Collider pointer events: press on this object's collider, drag while held, release, and
    // the pointer leaving the collider while held.
    virtual void OnPointerDown(const Pointer&) {}
    virtual void OnPointerDrag(const Pointer&) {}
    virtual void OnPointerUp(const Pointer&) {}
    virtual void OnPointerExit(const Pointer&) {}

private:
    friend class Object;
    friend class World;
    friend class PointerDispatch;

    Object* _object = nullptr;
    uint32_t _handleIndex = 0;
    int32_t _updateIndex = -1;
    bool _enabled = true;
    bool _enabledState = false;  // OnEnable delivered and not yet matched by OnDisable
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    std::vector<RoutineHandle> _routines;
};

uint32_t HandleIndexOf(const Object* object);

template <class T>
void Ref<T>::Assign(T* target) {
    if (!target) return;
    if constexpr (std::is_same_v<T, Object>) {
        _index = HandleIndexOf(target);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        _index = static_cast<const Component*>(target)->HandleIndex();
    } else {
        const Component* c = dynamic_cast<const Component*>(target);
        if (!c) return;
        _index = c->HandleIndex();
    }
    _generation = HandleTable::Generation(_index);
}

template <class T>
T* Ref<T>::Get() const {
    void* owner = HandleTable::Resolve(_index, _generation);
    if (!owner) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return static_cast<Object*>(owner);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(static_cast<Component*>(owner));
    } else {
        return dynamic_cast<T*>(static_cast<Component*>(owner));
    }
}

template <class T>
template <class U>
Ref<U> Ref<T>::As() const {
    T* target = Get();
    if (!target) return {};
    if constexpr (std::is_same_v<T, Object> || std::is_same_v<U, Object>) {
        static_assert(std::is_same_v<T, U>, "objects and components do not convert");
        return *this;
    } else {
        return Ref<U>(dynamic_cast<U*>(target));
    }
}

}  // namespace stage
