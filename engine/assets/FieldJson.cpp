/*
 * Turns one registered field into JSON by switching on its ValueType's kind, which tells what the
 * untyped pointer really points to. Plain values are cast directly, while enums, component
 * references and assets go through the type's own accessor functions. Lists call Write again for
 * each element. References that lead to nothing come out as null.
 */
#include "engine/assets/FieldJson.h"

#include "engine/assets/Binding.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace stage {

using nlohmann::json;

json FieldJson::Write(const ValueType& type, const void* value) {
    // type.at and asAssetRef are given a non-const pointer; the value is only read through it
    // here.
    void* mutableValue = const_cast<void*>(value);
    switch (type.kind) {
        case ValueKind::BOOL: return *static_cast<const bool*>(value);
        case ValueKind::INT: return *static_cast<const int*>(value);
        // Widened to double by the JSON library, so 0.1f is written as 0.10000000149011612.
        case ValueKind::FLOAT: return *static_cast<const float*>(value);
        case ValueKind::STRING: return *static_cast<const std::string*>(value);
        case ValueKind::VEC2: {
            const Vec2 v = *static_cast<const Vec2*>(value);
            return json::array({v.x, v.y});
        }
        case ValueKind::VEC3: {
            const Vec3 v = *static_cast<const Vec3*>(value);
            return json::array({v.x, v.y, v.z});
        }
        case ValueKind::COLOR: return static_cast<const Color*>(value)->ToHex();
        case ValueKind::ENUM: {
            const int64_t number = type.getEnum(value);
            const EnumInfo* info = TypeRegistry::FindEnum(type.target);
            const std::string* name = info ? info->NameOf(number) : nullptr;
            // The number stands in when the enum is not registered or has no name for this value.
            return name ? json(*name) : json(number);
        }
        case ValueKind::OBJECT_REF: {
            const Object* o = static_cast<const Ref<Object>*>(value)->Get();
            return o ? json(o->GetPath()) : json(nullptr);
        }
        case ValueKind::COMPONENT_REF: {
            const Component* c = type.getComponent(value);
            return c && c->GetObject() ? json(c->GetObject()->GetPath()) : json(nullptr);
        }
        case ValueKind::DATA_ASSET: {
            const std::shared_ptr<DataAsset> asset = type.getAsset(value);
            return asset ? json(asset->GetResourcePath()) : json(nullptr);
        }
        case ValueKind::ASSET_REF: {
            const AssetRefBase* ref = type.asAssetRef(mutableValue);
            return ref->IsSet() ? json(ref->Path()) : json(nullptr);
        }
        case ValueKind::BINDING: {
            const Binding& b = *static_cast<const Binding*>(value);
            if (!b.IsSet()) return nullptr;
            const Object* target = b.target.Get();
            json out = {{"target", target ? json(target->GetPath()) : json(nullptr)}, {"method", b.method}};
            // At most one of the three matches, since a variant holds one alternative; if none
            // does, the "arg" key is left out.
            if (const int* i = std::get_if<int>(&b.arg)) out["arg"] = *i;
            if (const float* f = std::get_if<float>(&b.arg)) out["arg"] = *f;
            if (const std::string* s = std::get_if<std::string>(&b.arg)) out["arg"] = *s;
            return out;
        }
        case ValueKind::LIST: {
            json out = json::array();
            const size_t n = type.size(value);
            for (size_t i = 0; i < n; ++i) out.push_back(Write(*type.element, type.at(mutableValue, i)));
            return out;
        }
    }
    // Reached only by a kind with no case above.
    return nullptr;
}

}  // namespace stage
