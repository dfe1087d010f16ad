#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Object.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace stage {

class Object;
class Binding;

// What a registered field holds, as the content format and the registry see it.
enum class ValueKind {
    BOOL,
    INT,
    FLOAT,
    STRING,
    VEC2,
    VEC3,
    COLOR,
    ENUM,           // by name; names registered per enum type
    OBJECT_REF,     // Ref<Object>
    COMPONENT_REF,  // Ref<T>: a component of the declared type (or interface)
    DATA_ASSET,     // std::shared_ptr<T>, T a DataAsset, by resource path
    ASSET_REF,      // AssetRef<T>: a sprite, clip, font or template by resource path, resolved lazily
    BINDING,        // Binding: target object, "Component.Method", optional argument
    LIST,           // std::vector of any of the above
};

// How to read and write one value of a field's C++ type without knowing the type: the
// registry, the loader and the cloner work through these. Made once per C++ type by
// ValueTypeOf<X>().
struct ValueType {
    ValueKind kind = ValueKind::BOOL;
    // The enum, component, data-asset or asset type; void otherwise.
    std::type_index target = typeid(void);

    int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int64_t number) = nullptr;

    Component* (*getComponent)(const void* value) = nullptr;
    // False (and leaves the value) when the component is not of the declared type.
    bool (*setComponent)(void* value, Component* component) = nullptr;
    bool (*acceptsComponent)(const Component* component) = nullptr;

    std::shared_ptr<DataAsset> (*getAsset)(const void* value) = nullptr;
    bool (*setAsset)(void* value, const std::shared_ptr<DataAsset>& asset) = nullptr;
    bool (*acceptsAsset)(const DataAsset* asset) = nullptr;

    AssetRefBase* (*asAssetRef)(void* value) = nullptr;

    const ValueType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t count) = nullptr;
    void* (*at)(void* list, size_t index) = nullptr;
};

template <class X>
const ValueType& ValueTypeOf();

namespace detail {

template <class X>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class X>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
template <class X>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class X>
struct AssetTarget {
    using Type = void;
};
template <class X>
    requires requires { typename X::AssetType; }
struct AssetTarget<X> {
    using Type = typename X::AssetType;
};

template <class X>
ValueType MakeValueType() {
    ValueType v;
    if constexpr (std::is_same_v<X, bool>) {
        v.kind = ValueKind::BOOL;
    } else if constexpr (std::is_same_v<X, int>) {
        v.kind = ValueKind::INT;
    } else if constexpr (std::is_same_v<X, float>) {
        v.kind = ValueKind::FLOAT;
    } else if constexpr (std::is_same_v<X, std::string>) {
        v.kind = ValueKind::STRING;
    } else if constexpr (std::is_same_v<X, Vec2>) {
        v.kind = ValueKind::VEC2;
    } else if constexpr (std::is_same_v<X, Vec3>) {
        v.kind = ValueKind::VEC3;
    } else if constexpr (std::is_same_v<X, Color>) {
        v.kind = ValueKind::COLOR;
    } else if constexpr (std::is_enum_v<X>) {
        v.kind = ValueKind::ENUM;
        v.target = typeid(X);
        v.getEnum = [](const void* p) { return int64_t(*static_cast<const X*>(p)); };
        v.setEnum = [](void* p, int64_t n) { *static_cast<X*>(p) = static_cast<X>(n); };
    } else if constexpr (std::is_same_v<X, Ref<Object>>) {
        v.kind = ValueKind::OBJECT_REF;
        v.target = typeid(Object);
    } else if constexpr (IsRef<X>::value) {
        using T = typename IsRef<X>::Target;
        v.kind = ValueKind::COMPONENT_REF;
        v.target = typeid(T);
        v.acceptsComponent = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        v.getComponent = [](const void* p) -> Component* {
            T* t = static_cast<const X*>(p)->Get();
            if constexpr (std::is_base_of_v<Component, T>) {
                return t;
            } else {
                return dynamic_cast<Component*>(t);
            }
        };
        v.setComponent = [](void* p, Component* c) {
            if (!c) {
                *static_cast<X*>(p) = X();
                return true;
            }
            T* t = dynamic_cast<T*>(c);
            if (!t) return false;
            *static_cast<X*>(p) = X(t);
            return true;
        };
    } else if constexpr (IsSharedPtr<X>::value) {
        using T = typename IsSharedPtr<X>::Target;
        static_assert(std::is_base_of_v<DataAsset, T>, "shared_ptr fields hold data assets");
        v.kind = ValueKind::DATA_ASSET;
        v.target = typeid(T);
        v.acceptsAsset = [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; };
        v.getAsset = [](const void* p) -> std::shared_ptr<DataAsset> { return *static_cast<const X*>(p); };
        v.setAsset = [](void* p, const std::shared_ptr<DataAsset>& a) {
            std::shared_ptr<T> t = std::dynamic_pointer_cast<T>(a);
            if (a && !t) return false;
            *static_cast<X*>(p) = std::move(t);
            return true;
        };
    } else if constexpr (std::is_base_of_v<AssetRefBase, X>) {
        v.kind = ValueKind::ASSET_REF;
        v.target = typeid(typename AssetTarget<X>::Type);
        v.asAssetRef = [](void* p) -> AssetRefBase* { return static_cast<X*>(p); };
    } else if constexpr (std::is_same_v<X, Binding>) {
        v.kind = ValueKind::BINDING;
    } else if constexpr (IsVector<X>::value) {
        using E = typename IsVector<X>::Element;
        static_assert(!IsVector<E>::value, "lists of lists are not a content type");
        v.kind = ValueKind::LIST;
        v.element = &ValueTypeOf<E>();
        v.size = [](const void* p) { return static_cast<const X*>(p)->size(); };
        v.resize = [](void* p, size_t n) { static_cast<X*>(p)->resize(n); };
        v.at = [](void* p, size_t i) -> void* { return &(*static_cast<X*>(p))[i]; };
    } else {
        static_assert(sizeof(X) == 0, "this C++ type has no content field kind");
    }
    return v;
}

}  // namespace detail

template <class X>
const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<X>();
    return type;
}

}  // namespace stage
