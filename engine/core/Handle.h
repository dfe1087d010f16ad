#pragma once
#include <cstdint>
#include <type_traits>

namespace stage {

class Object;
class Component;

// Slots for every live object and component. A slot's generation changes when its owner dies,
// so a stale handle resolves to null instead of dangling.
class HandleTable {
public:
    static uint32_t Acquire(void* owner);
    static void Release(uint32_t index);
    static uint32_t Generation(uint32_t index);
    static void* Resolve(uint32_t index, uint32_t generation);
};

// A weak, generation-checked reference to an object or a component (or an interface a component
// implements). Reads as null once its target has been destroyed. Keep these across frames,
// never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : _index(other.RawIndex()), _generation(other.RawGeneration()) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    // Same target (both null counts as the same).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // The same target viewed as another type; null when it is not one.
    template <class U>
    Ref<U> As() const;

    uint32_t RawIndex() const { return _index; }
    uint32_t RawGeneration() const { return _generation; }
    static Ref FromRaw(uint32_t index, uint32_t generation) {
        Ref r;
        r._index = index;
        r._generation = generation;
        return r;
    }

private:
    void Assign(T* target);

    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace stage
