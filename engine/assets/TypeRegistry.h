#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Binding.h"
#include "engine/assets/ValueType.h"

namespace stage {

class Object;
class Component;
class DataAsset;
template <class T>
class Schema;

// One registered field: its content name, what it holds, whether authors set it
// (configuration) or the game fills it while running (state), and how to reach it.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    bool state = false;
    // From the instance (a Component* or DataAsset*, as the type's family says) to the member.
    std::function<void*(void* instance)> access;
};

// The argument a bindable method takes.
enum class ArgKind { NONE, INT, FLOAT, STRING };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::NONE;
    std::function<void(Component& target, const BindingArg& arg)> call;
};

enum class TypeFamily { COMPONENT, DATA_ASSET };

// A registered component or data-asset type: the name the game spells it with, a factory, its
// fields and its bindable methods. Fields of a registered base type are inherited.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeFamily family = TypeFamily::COMPONENT;
    std::optional<std::type_index> base;
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::shared_ptr<DataAsset>()> makeAsset;
    // Whether a live instance (Component* or DataAsset*) is of this type or derived from it.
    std::function<bool(const void* instance)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Own fields after the base's, base first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // The first component of this type on the object, or null.
    Component* FindOn(const Object& object) const;
};

// The names of one enum type's values, as content writes them.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;

    std::optional<int64_t> ValueOf(std::string_view valueName) const;
    const std::string* NameOf(int64_t value) const;
};

// Every component and data-asset type the content can name. Types register once, from their
// own .cpp, with STAGE_REGISTER_TYPE; the same description then serves the content loader,
// cloning, the content check and automation (reading any field by name as JSON).
class TypeRegistry {
public:
    // Registers T under `name` and lets T::Describe fill in its fields and methods. A second
    // registration of the same name or type is refused with a diagnostic.
    template <class T>
    static bool Register(std::string name);

    template <class E>
    static bool RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
        std::vector<std::pair<std::string, int64_t>> numbers;
        for (auto& [valueName, value] : values) numbers.emplace_back(std::move(valueName), int64_t(value));
        return AddEnum(typeid(E), EnumInfo{std::move(name), std::move(numbers)});
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The registered type of a live component (its most derived registered type).
    static const TypeInfo* TypeOf(const Component& component);
    static const TypeInfo* TypeOf(const DataAsset& asset);
    static const EnumInfo* FindEnum(std::type_index type);
    // The registered name of a type, or a readable C++ name when it is not registered.
    static std::string NameOf(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // A field's value as compact JSON text ("2.5", "\"#ff0000ff\"", "\"Root/Panel\"" for an
    // object or component reference, null for an empty one). Nothing when the field is unknown.
    static std::optional<std::string> ReadFieldJson(const Component& component, std::string_view field);
    // "Type.field" on the first component of that type on the object.
    static std::optional<std::string> ReadFieldJson(const Object& object, std::string_view typeAndField);
    static std::optional<std::string> ReadFieldJson(const DataAsset& asset, std::string_view field);

    // How many types are registered.
    static size_t Count();

private:
    template <class T>
    friend class Schema;
    static bool AddType(TypeInfo info);
    static bool AddEnum(std::type_index type, EnumInfo info);
};

}  // namespace stage

#include "engine/assets/Schema.h"

template <class T>
bool stage::TypeRegistry::Register(std::string name) {
    Schema<T> schema(std::move(name));
    if constexpr (requires { T::Describe(schema); }) T::Describe(schema);
    return AddType(schema.Take());
}

#define STAGE_CONCAT_INNER(a, b) a##b
#define STAGE_CONCAT(a, b) STAGE_CONCAT_INNER(a, b)

// In a type's own .cpp, at namespace scope: STAGE_REGISTER_TYPE(hog::ClickDetector, "ClickDetector")
#define STAGE_REGISTER_TYPE(Type, Name)                                                        \
    namespace {                                                                                \
    [[maybe_unused]] const bool STAGE_CONCAT(sRegistered_, __LINE__) =                         \
        ::stage::TypeRegistry::Register<Type>(Name);                                           \
    }

// STAGE_REGISTER_ENUM(hog::PackType, "PackType", {{"PART_1", hog::PackType::PART_1}, ...})
#define STAGE_REGISTER_ENUM(Type, Name, ...)                                                   \
    namespace {                                                                                \
    [[maybe_unused]] const bool STAGE_CONCAT(sRegisteredEnum_, __LINE__) =                     \
        ::stage::TypeRegistry::RegisterEnum<Type>(Name, std::vector<std::pair<std::string, Type>> __VA_ARGS__); \
    }
