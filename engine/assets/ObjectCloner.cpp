/*
 * Copies an object tree in two passes that share the maps from original to copy. CopyTree builds
 * the objects, transforms and components and fills _objects and _components; CopyFields then walks
 * the original again and writes the field values into the mapped components. The split is needed
 * because a field may refer to an object later in the tree, which has no copy yet during the first
 * pass. Each Clone call uses a fresh cloner, so the maps cover one tree only.
 */
#include "engine/assets/ObjectCloner.h"

#include "engine/assets/Binding.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace stage {

std::unique_ptr<Object> ObjectCloner::Clone(const Object& original) {
    ObjectCloner cloner;
    std::unique_ptr<Object> copy = cloner.CopyTree(original);
    // References are copied once every object and component of the copy exists.
    cloner.CopyFields(original);
    return copy;
}

std::unique_ptr<Object> ObjectCloner::CopyTree(const Object& original) {
    std::unique_ptr<Object> copy = Object::CreateDetached(original.GetName());
    copy->SetActive(original.IsActiveSelf());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    _objects.emplace(&original, copy.get());

    for (size_t i = 0; i < original.GetComponentCount(); ++i) {
        const Component* c = original.GetComponentAt(i);
        // Not entered in _components either, so CopyFields passes over it.
        if (c->IsBeingDestroyed()) continue;
        const TypeInfo* type = TypeRegistry::TypeOf(*c);
        // The exact type must match: with the info of a base class, makeComponent would build the
        // base and lose the derived part.
        if (!type || !type->makeComponent || std::type_index(typeid(*c)) != type->type) {
            Log::Write("CONTENT", std::string("clone of '") + original.GetPath() + "' leaves out an unregistered " +
                                      TypeRegistry::NameOf(typeid(*c)));
            continue;
        }
        std::unique_ptr<Component> made = type->makeComponent();
        made->SetEnabled(c->IsEnabled());
        // The copy takes ownership; the map keeps a plain pointer for the second pass.
        _components.emplace(c, copy->AttachComponent(std::move(made)));
    }
    for (size_t i = 0; i < original.GetChildCount(); ++i) {
        World::Adopt(CopyTree(*original.GetChild(i)), copy.get());
    }
    return copy;
}

void ObjectCloner::CopyFields(const Object& original) {
    for (size_t i = 0; i < original.GetComponentCount(); ++i) {
        const Component* from = original.GetComponentAt(i);
        auto it = _components.find(from);
        // There is no entry when CopyTree left the component out. An entry also means TypeOf gave
        // a type, so the pointer below needs no check.
        if (it == _components.end()) continue;
        const TypeInfo* type = TypeRegistry::TypeOf(*from);
        for (const FieldInfo* field : type->AllFields()) {
            if (field->state) continue;
            void* source = field->access(const_cast<Component*>(from));
            CopyValue(*field->type, source, field->access(it->second));
        }
    }
    for (size_t i = 0; i < original.GetChildCount(); ++i) {
        CopyFields(*original.GetChild(i));
    }
}

void ObjectCloner::CopyValue(const ValueType& type, const void* from, void* to) {
    switch (type.kind) {
        case ValueKind::BOOL: *static_cast<bool*>(to) = *static_cast<const bool*>(from); return;
        case ValueKind::INT: *static_cast<int*>(to) = *static_cast<const int*>(from); return;
        case ValueKind::FLOAT: *static_cast<float*>(to) = *static_cast<const float*>(from); return;
        case ValueKind::STRING: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
        case ValueKind::VEC2: *static_cast<Vec2*>(to) = *static_cast<const Vec2*>(from); return;
        case ValueKind::VEC3: *static_cast<Vec3*>(to) = *static_cast<const Vec3*>(from); return;
        case ValueKind::COLOR: *static_cast<Color*>(to) = *static_cast<const Color*>(from); return;
        case ValueKind::ENUM: type.setEnum(to, type.getEnum(from)); return;
        case ValueKind::OBJECT_REF: {
            Object* target = static_cast<const Ref<Object>*>(from)->Get();
            // A null or outside target is not in the map and is copied as it stands; a target
            // inside the tree becomes its counterpart.
            auto it = _objects.find(target);
            *static_cast<Ref<Object>*>(to) = Ref<Object>(it == _objects.end() ? target : it->second);
            return;
        }
        case ValueKind::COMPONENT_REF: {
            Component* target = type.getComponent(from);
            auto it = _components.find(target);
            type.setComponent(to, it == _components.end() ? target : it->second);
            return;
        }
        case ValueKind::DATA_ASSET: type.setAsset(to, type.getAsset(from)); return;
        case ValueKind::ASSET_REF:
            *type.asAssetRef(to) = *type.asAssetRef(const_cast<void*>(from));
            return;
        case ValueKind::BINDING: {
            const Binding& source = *static_cast<const Binding*>(from);
            Binding& target = *static_cast<Binding*>(to);
            // Copies method and argument along with the target, which is then redirected if it
            // lies inside the tree.
            target = source;
            auto it = _objects.find(source.target.Get());
            if (it != _objects.end()) target.target = Ref<Object>(it->second);
            return;
        }
        case ValueKind::LIST: {
            const size_t n = type.size(from);
            // Sized first, so entries the component's defaults put there do not outlive the copy:
            // three defaults and one source element leave one.
            type.resize(to, n);
            for (size_t i = 0; i < n; ++i) CopyValue(*type.element, type.at(const_cast<void*>(from), i), type.at(to, i));
            return;
        }
    }
}

}  // namespace stage
