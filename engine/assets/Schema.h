/*
 * Turns a C++ type's member pointers into a TypeInfo whose functions work on untyped instances.
 * TypeRegistry::Register makes a Schema, hands it to T::Describe, whose calls append fields and
 * methods, then moves the result out with Take. A void pointer given to these functions must have
 * been made from a Component* or DataAsset*, not from a T*, because the casts go back through that
 * root type.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace stage {

// Describes one type for the registry, inside the type's static Describe:
//
//     void ClickDetector::Describe(stage::Schema<ClickDetector>& s) {
//         s.Field("wrongClickIcon", &ClickDetector::wrongClickIcon);
//         s.Field("dragDiff", &ClickDetector::dragDiff);
//         s.State("isDrag", &ClickDetector::isDrag);
//         s.Method("Clicked", &ClickDetector::Clicked);
//     }
//
// A field's default is the value its member initialiser gives a new instance. Configuration
// fields are authored and copied by clones; state fields are only read (automation, checks).
template <class T>
class Schema {
public:
    // Component wins when T derives from both, which settles Root, the family and the kind of
    // factory.
    static constexpr bool IS_COMPONENT = std::is_base_of_v<Component, T>;
    static_assert(IS_COMPONENT || std::is_base_of_v<DataAsset, T>,
                  "registered types are components or data assets");
    using Root = std::conditional_t<IS_COMPONENT, Component, DataAsset>;

    explicit Schema(std::string name) {
        _info.name = std::move(name);
        _info.type = typeid(T);
        _info.family = IS_COMPONENT ? TypeFamily::COMPONENT : TypeFamily::DATA_ASSET;
        // The dynamic_cast accepts T itself and anything derived from it.
        _info.isInstance = [](const void* instance) {
            return dynamic_cast<const T*>(static_cast<const Root*>(instance)) != nullptr;
        };
        // An abstract type, or one without a default constructor, can still be registered and
        // serve as a base; its factories stay empty, so test them before calling.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            if constexpr (IS_COMPONENT) {
                _info.makeComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            } else {
                _info.makeAsset = [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); };
            }
        }
    }

    // The fields and methods of a registered base come first; the base may register in any
    // order relative to T.
    template <class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    Schema& Base() {
        // Only the type index is kept, to be resolved at each lookup. A second call replaces the
        // first.
        _info.base = std::type_index(typeid(B));
        return *this;
    }

    // C is deduced apart from T because &T::member has the type of the class that declares the
    // member, which may be a base of T.
    template <class C, class X>
        requires std::is_base_of_v<C, T>
    Schema& Field(std::string name, X C::*member) {
        return Add(std::move(name), member, false);
    }
    template <class C, class X>
        requires std::is_base_of_v<C, T>
    Schema& State(std::string name, X C::*member) {
        return Add(std::move(name), member, true);
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, void (C::*method)()) {
        return AddMethod(std::move(name), ArgKind::NONE,
                         [method](Component& c, const BindingArg&) { (Self(c).*method)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, void (C::*method)(int)) {
        // std::get does no conversion, so the caller must pass an argument of the kind recorded in
        // ArgKind.
        return AddMethod(std::move(name), ArgKind::INT,
                         [method](Component& c, const BindingArg& a) { (Self(c).*method)(std::get<int>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, void (C::*method)(float)) {
        return AddMethod(std::move(name), ArgKind::FLOAT,
                         [method](Component& c, const BindingArg& a) { (Self(c).*method)(std::get<float>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, void (C::*method)(const std::string&)) {
        return AddMethod(std::move(name), ArgKind::STRING, [method](Component& c, const BindingArg& a) {
            (Self(c).*method)(std::get<std::string>(a));
        });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, void (C::*method)(std::string)) {
        return AddMethod(std::move(name), ArgKind::STRING, [method](Component& c, const BindingArg& a) {
            (Self(c).*method)(std::get<std::string>(a));
        });
    }

    // Leaves _info moved from, so call it once, after Describe.
    TypeInfo Take() { return std::move(_info); }

private:
    // Instantiated only through Method, so a data asset compiles until it describes a method. The
    // cast is unchecked: c must already be a T.
    static T& Self(Component& c) {
        static_assert(IS_COMPONENT, "only components have bindable methods");
        return static_cast<T&>(c);
    }

    template <class C, class X>
    Schema& Add(std::string name, X C::*member, bool state) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &ValueTypeOf<X>();
        f.state = state;
        // Casting void* straight to T* would give a wrong address when the Root part is not at the
        // start of T, as multiple inheritance allows.
        f.access = [member](void* instance) -> void* {
            T* self = static_cast<T*>(static_cast<Root*>(instance));
            return &(static_cast<C*>(self)->*member);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    Schema& AddMethod(std::string name, ArgKind arg, std::function<void(Component&, const BindingArg&)> call) {
        _info.methods.push_back(MethodInfo{std::move(name), arg, std::move(call)});
        return *this;
    }

    TypeInfo _info;
};

}  // namespace stage
