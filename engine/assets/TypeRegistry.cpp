/*
 * Holds the process-wide tables of registered types and enums and answers lookups by name, C++
 * type or live instance. Registration fills the tables through AddType and AddEnum. Inherited
 * members are found by resolving a type's base index in the same tables at each call, so bases and
 * derived types may register in either order. Reading a field as JSON goes from the instance to
 * its TypeInfo, then to the FieldInfo, whose accessor yields the address that FieldJson writes
 * out.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldJson.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace stage {

namespace {

// The vector owns the entries and keeps registration order; both maps point into it. Each TypeInfo
// has its own heap allocation, so those pointers survive the vector's growth.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    // std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::type_index, EnumInfo> enums;
};

Registry& R() {
    // Never freed: registrations run during static initialisation and lookups may run at exit.
    static Registry* registry = new Registry;
    return *registry;
}

// How many registered bases stand above a type (the deepest match is the most derived).
int Depth(const TypeInfo& type) {
    // An unregistered base ends the walk uncounted: if A derives from registered B, whose base C
    // is not registered, the depth of A is 1.
    int depth = 0;
    for (const TypeInfo* t = &type; t->base; ++depth) {
        t = TypeRegistry::Find(*t->base);
        if (!t) break;
    }
    return depth;
}

const TypeInfo* MostDerived(std::type_index exact, const void* instance, TypeFamily family) {
    // The scan below serves only instances whose exact class is unregistered. On equal depth the
    // type registered first wins.
    if (const TypeInfo* t = TypeRegistry::Find(exact)) return t;
    const TypeInfo* best = nullptr;
    int bestDepth = -1;
    for (const auto& t : R().types) {
        // The family test must come first, since isInstance casts the pointer to that family's
        // root type.
        if (t->family != family || !t->isInstance(instance)) continue;
        const int depth = Depth(*t);
        if (depth > bestDepth) {
            best = t.get();
            bestDepth = depth;
        }
    }
    return best;
}

std::optional<std::string> ReadOn(const TypeInfo* type, void* instance, std::string_view field) {
    if (!type) return std::nullopt;
    const FieldInfo* f = type->FindField(field);
    if (!f) return std::nullopt;
    return FieldJson::Write(*f->type, f->access(instance)).dump();
}

}  // namespace

// A name declared in both base and derived type appears twice here, while FindField returns the
// derived one. An unregistered base contributes nothing, nor do the types above it.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) {
        if (const TypeInfo* b = TypeRegistry::Find(*base)) out = b->AllFields();
    }
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    if (base) {
        if (const TypeInfo* b = TypeRegistry::Find(*base)) return b->FindField(fieldName);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName) return &m;
    }
    if (base) {
        if (const TypeInfo* b = TypeRegistry::Find(*base)) return b->FindMethod(methodName);
    }
    return nullptr;
}

Component* TypeInfo::FindOn(const Object& object) const {
    // The objects hold components, which a data asset's isInstance would cast to the wrong root.
    if (family != TypeFamily::COMPONENT) return nullptr;
    for (size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (!c->IsBeingDestroyed() && isInstance(c)) return c;
    }
    return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) return v;
    }
    return std::nullopt;
}

// When several names share a number, the first one listed is returned. The pointer refers into
// values.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

bool TypeRegistry::AddType(TypeInfo info) {
    Registry& r = R();
    if (info.name.empty() || r.byName.count(info.name) || r.byType.count(info.type)) {
        Log::Write("CONTENT", "type '" + info.name + "' is registered twice (or has no name); the first stays");
        return false;
    }
    for (const FieldInfo& f : info.fields) {
        if (f.name == "type" || f.name == "enabled") {
            Log::Write("CONTENT", "field '" + f.name + "' of " + info.name + " has a reserved name; it is ignored");
        }
    }
    // Runs after the loop above so that each dropped field is logged first. The type keeps its
    // other fields and still registers.
    std::erase_if(info.fields, [](const FieldInfo& f) { return f.name == "type" || f.name == "enabled"; });
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Taken before owned is moved away; info is already moved from, so the map keys are read
    // through raw.
    TypeInfo* raw = owned.get();
    r.types.push_back(std::move(owned));
    r.byName.emplace(raw->name, raw);
    r.byType.emplace(raw->type, raw);
    return true;
}

bool TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    Registry& r = R();
    if (r.enums.count(type)) {
        Log::Write("CONTENT", "enum '" + info.name + "' is registered twice; the first stays");
        return false;
    }
    r.enums.emplace(type, std::move(info));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) {
    // typeid on the reference gives the dynamic class, provided the object is not under
    // construction or destruction.
    return MostDerived(typeid(component), &component, TypeFamily::COMPONENT);
}

const TypeInfo* TypeRegistry::TypeOf(const DataAsset& asset) {
    return MostDerived(typeid(asset), &asset, TypeFamily::DATA_ASSET);
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    Registry& r = R();
    auto it = r.enums.find(type);
    return it == r.enums.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const TypeInfo* t = Find(type)) return t->name;
    if (const EnumInfo* e = FindEnum(type)) return e->name;
    int status = 0;
    // The demangler allocates the buffer with malloc, so it is copied into name and then released
    // with free, which accepts the null of a failed call.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : R().types) out.push_back(t.get());
    return out;
}

size_t TypeRegistry::Count() { return R().types.size(); }

std::optional<std::string> TypeRegistry::ReadFieldJson(const Component& component, std::string_view field) {
    Component* instance = const_cast<Component*>(&component);
    return ReadOn(TypeOf(component), instance, field);
}

std::optional<std::string> TypeRegistry::ReadFieldJson(const Object& object, std::string_view typeAndField) {
    // Splits at the first dot: "ClickDetector.isDrag" gives type "ClickDetector" and field
    // "isDrag".
    const size_t dot = typeAndField.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const TypeInfo* type = Find(typeAndField.substr(0, dot));
    if (!type) return std::nullopt;
    Component* component = type->FindOn(object);
    if (!component) return std::nullopt;
    // Looks the field up on the named type, not on the component's own, so a field that only a
    // derived type declares is not found.
    return ReadOn(type, component, typeAndField.substr(dot + 1));
}

std::optional<std::string> TypeRegistry::ReadFieldJson(const DataAsset& asset, std::string_view field) {
    // The accessor takes a mutable void*, hence the const_cast. The pointer stays a DataAsset*,
    // the root type the accessor casts from.
    DataAsset* instance = const_cast<DataAsset*>(&asset);
    return ReadOn(TypeOf(asset), instance, field);
}

}  // namespace stage
