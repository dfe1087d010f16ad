/*
 * Builds detached objects, their components and data assets from parsed JSON, and reports problems
 * with a JSON pointer to their place. BuildObject walks the tree and hands entries with a template
 * to BuildInstance, while component and asset fields go through ApplyFields into ReadValue.
 * References to objects may point forward, so they are queued with the addresses of their slot and
 * JSON value, and ResolveReferences fills them in from the ids collected on the way. Until that
 * call the JSON document and the built objects must stay alive. An error as a rule skips just the
 * value or entry it concerns, so one pass can report several.
 */
#include "engine/assets/ContentBuilder.h"

#include <limits>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"

namespace stage {

using nlohmann::json;

std::string DescribeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

namespace {

// These texts complete the sentence in Expected. There is no default label, which lets a compiler
// warn about a kind left out; the last return serves values outside the enum.
const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::BOOL: return "a boolean";
        case ValueKind::INT: return "an integer";
        case ValueKind::FLOAT: return "a number";
        case ValueKind::STRING: return "a string";
        case ValueKind::VEC2: return "[x, y]";
        case ValueKind::VEC3: return "[x, y] or [x, y, z]";
        case ValueKind::COLOR: return "\"#RRGGBB[AA]\" or [r, g, b(, a)] bytes";
        case ValueKind::ENUM: return "an enum value name";
        case ValueKind::OBJECT_REF: return "an object reference \"#id\" or null";
        case ValueKind::COMPONENT_REF: return "a component reference \"#id\" or null";
        case ValueKind::DATA_ASSET: return "a data asset path or null";
        case ValueKind::ASSET_REF: return "a resource path or null";
        case ValueKind::BINDING: return "a binding {\"target\", \"method\", \"arg\"}";
        case ValueKind::LIST: return "an array";
    }
    return "a value";
}

std::string Expected(ValueKind kind, const json& found) {
    return std::string("expected ") + KindName(kind) + ", found " + DescribeJson(found);
}

// Numbers of a vector: 2 or 3 (`allowed`) numbers, or nothing.
bool ReadFloats(const json& v, size_t minCount, size_t maxCount, float* out) {
    // The array passed as out must have room for maxCount floats. When a later element is not a
    // number the earlier ones are already written, so callers pass a scratch array and copy it
    // only on success. Elements past the end of a short array keep the caller's defaults.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

std::string Join(const std::vector<std::pair<std::string, int64_t>>& values) {
    std::string out;
    for (const auto& [name, number] : values) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

ContentBuilder::ContentBuilder(std::string file, ContentReport& report)
    : _file(std::move(file)), _report(report), _errorsBefore(report.Errors().size()) {}

// JSON Pointer puts / between steps and escapes with ~, so a key with either must be rewritten
// before it joins a pointer: a/b~c becomes a~1b~0c. Going one character at a time means the ~ of a
// fresh ~1 is not escaped again.
std::string ContentBuilder::EscapePointer(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

void ContentBuilder::Error(const std::string& pointer, std::string reason) {
    _report.Error(_file, pointer, std::move(reason));
}

void ContentBuilder::Warning(const std::string& pointer, std::string reason) {
    _report.Warning(_file, pointer, std::move(reason));
}

bool ContentBuilder::Parse(std::string_view text, json& out) {
    // The false turns exceptions off: the parser then marks bad text with a discarded value
    // instead of throwing.
    out = json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        // Parse again with exceptions on, only to learn where it broke.
        std::string reason = "malformed JSON";
        try {
            const json again = json::parse(text.begin(), text.end());
            (void)again;
        } catch (const json::exception& e) {
            reason += ": " + std::string(e.what());
        }
        Error("", reason);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- objects

std::unique_ptr<Object> ContentBuilder::BuildObject(const json& entry, const std::string& pointer) {
    // A malformed entry still gives a placeholder object, so the caller has something to adopt and
    // its siblings are still built and checked.
    if (!entry.is_object()) {
        Error(pointer, "an object entry must be a JSON object, found " + DescribeJson(entry));
        return Object::CreateDetached("Object");
    }
    if (entry.contains("template")) return BuildInstance(entry, pointer);

    std::string name = "Object";
    if (auto it = entry.find("name"); it != entry.end()) {
        if (it->is_string()) {
            name = it->get<std::string>();
        } else {
            Error(pointer + "/name", Expected(ValueKind::STRING, *it));
        }
    }
    std::unique_ptr<Object> object = Object::CreateDetached(name);
    // The id is taken before the children are built, so a child that repeats its parent's id is
    // the one reported as the duplicate.
    RegisterId(entry, pointer, object.get());

    // The json type keeps its keys sorted, so children are built before components and the
    // transform comes last, whatever order the file has. Name and id were needed earlier and are
    // skipped here.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = pointer + "/" + EscapePointer(key);
        if (key == "id" || key == "name") continue;
        if (key == "active") {
            if (it->is_boolean()) {
                object->SetActive(it->get<bool>());
            } else {
                Error(at, Expected(ValueKind::BOOL, *it));
            }
        } else if (key == "transform") {
            ApplyTransform(*object, *it, at);
        } else if (key == "components") {
            if (!it->is_array()) {
                Error(at, "expected an array of components, found " + DescribeJson(*it));
                continue;
            }
            for (size_t i = 0; i < it->size(); ++i) BuildComponent(*object, (*it)[i], at + "/" + std::to_string(i));
        } else if (key == "children") {
            if (!it->is_array()) {
                Error(at, "expected an array of objects, found " + DescribeJson(*it));
                continue;
            }
            for (size_t i = 0; i < it->size(); ++i) {
                World::Adopt(BuildObject((*it)[i], at + "/" + std::to_string(i)), object.get());
            }
        } else {
            Error(at, "unknown key '" + key + "' (an object has id, name, active, transform, components, children)");
        }
    }
    return object;
}

// An id is optional, and a bad one is reported while the object is built without it. On a
// duplicate the first object keeps the id, so references still resolve to it, and the message
// names where that one stands.
void ContentBuilder::RegisterId(const json& entry, const std::string& pointer, Object* object) {
    auto it = entry.find("id");
    if (it == entry.end()) return;
    const std::string at = pointer + "/id";
    if (!it->is_string() || it->get<std::string>().empty()) {
        Error(at, "an id must be a non-empty string, found " + DescribeJson(*it));
        return;
    }
    const std::string id = it->get<std::string>();
    // ResolveObject drops the leading # and cuts a reference at its first slash, so an id
    // door/left could not be told from the child left of door.
    if (id.find('/') != std::string::npos || id.front() == '#') {
        Error(at, "an id must not contain '/' or start with '#': '" + id + "'");
        return;
    }
    if (auto seen = _idPointers.find(id); seen != _idPointers.end()) {
        Error(at, "duplicate id '" + id + "' (first at " + seen->second + ")");
        return;
    }
    _ids.emplace(id, object);
    _idPointers.emplace(id, pointer);
}

std::unique_ptr<Object> ContentBuilder::BuildInstance(const json& entry, const std::string& pointer) {
    // Reading a missing key of a const json with [] is undefined, so this relies on BuildObject
    // having seen the template key.
    const json& path = entry["template"];
    const std::string at = pointer + "/template";
    std::unique_ptr<Object> object;
    std::string templatePath;
    if (!path.is_string()) {
        Error(at, "expected a template path, found " + DescribeJson(path));
    } else if (templatePath = path.get<std::string>(); !IsSafeResourcePath(templatePath)) {
        Error(at, "unsafe resource path '" + templatePath + "'");
    } else {
        std::string why;
        std::shared_ptr<Template> source = Resources::LoadTemplate(templatePath, &why);
        if (source) {
            object = source->Build();
        } else {
            Error(at, "template '" + templatePath + "' " + why);
        }
    }
    // Without a usable template an empty placeholder takes its place. Its id is still registered,
    // so plain references to it do not add dangling errors of their own, but the overrides are
    // skipped, because the placeholder has none of the components and children they would name.
    const bool usable = object != nullptr;
    if (!object) object = Object::CreateDetached("Object");
    RegisterId(entry, pointer, object.get());
    if (usable) ApplyOverride(*object, entry, pointer, true, templatePath);
    return object;
}

// Changes an object that a template already built, so it edits and does not add: components are
// named by type and children by path, and both must exist. The instance root passes true and may
// hold children; a child override passes false and may not, because a path can reach deeper
// descendants directly. An absent key leaves the template's value.
void ContentBuilder::ApplyOverride(Object& target, const json& ov, const std::string& pointer, bool instanceRoot,
                                   const std::string& templatePath) {
    if (!ov.is_object()) {
        Error(pointer, "an override must be a JSON object, found " + DescribeJson(ov));
        return;
    }
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = pointer + "/" + EscapePointer(key);
        // BuildInstance has dealt with these two keys; in a child override they fall through to
        // the unknown key error.
        if (instanceRoot && (key == "template" || key == "id")) continue;
        if (key == "name") {
            if (it->is_string()) {
                target.SetName(it->get<std::string>());
            } else {
                Error(at, Expected(ValueKind::STRING, *it));
            }
        } else if (key == "active") {
            if (it->is_boolean()) {
                target.SetActive(it->get<bool>());
            } else {
                Error(at, Expected(ValueKind::BOOL, *it));
            }
        } else if (key == "transform") {
            ApplyTransform(target, *it, at);
        } else if (key == "components") {
            if (!it->is_object()) {
                Error(at, "expected an object of overrides by component type, found " + DescribeJson(*it));
                continue;
            }
            for (auto c = it->begin(); c != it->end(); ++c) {
                const std::string cat = at + "/" + EscapePointer(c.key());
                const TypeInfo* type = TypeRegistry::Find(c.key());
                if (!type || type->family != TypeFamily::COMPONENT) {
                    Error(cat, "unknown component type '" + c.key() + "'");
                    continue;
                }
                // FindOn gives a single component, so an override cannot pick among several of the
                // same type on one object.
                Component* component = type->FindOn(target);
                if (!component) {
                    Error(cat, "object '" + target.GetName() + "' of template '" + templatePath + "' has no " +
                                   c.key() + " component");
                    continue;
                }
                if (!c->is_object()) {
                    Error(cat, "expected an object of fields, found " + DescribeJson(*c));
                    continue;
                }
                // The enabled flag belongs to the component base rather than to the fields of one
                // type, so it is applied here and ApplyFields is told to skip the key.
                if (auto enabled = c->find("enabled"); enabled != c->end()) {
                    if (enabled->is_boolean()) {
                        component->SetEnabled(enabled->get<bool>());
                    } else {
                        Error(cat + "/enabled", Expected(ValueKind::BOOL, *enabled));
                    }
                }
                ApplyFields(*type, component, *c, cat, true);
            }
        } else if (key == "children" && instanceRoot) {
            if (!it->is_object()) {
                Error(at, "expected an object of overrides by child path, found " + DescribeJson(*it));
                continue;
            }
            for (auto c = it->begin(); c != it->end(); ++c) {
                const std::string cat = at + "/" + EscapePointer(c.key());
                Object* child = target.FindChild(c.key());
                if (!child) {
                    Error(cat, "template '" + templatePath + "' has no child '" + c.key() + "'");
                    continue;
                }
                ApplyOverride(*child, *c, cat, false, templatePath);
            }
        } else {
            Error(at, instanceRoot ? "unknown key '" + key +
                                         "' (a template instance has template, id, name, active, transform, "
                                         "components, children)"
                                   : "unknown key '" + key + "' (a child override has name, active, transform, "
                                                             "components)");
        }
    }
}

void ContentBuilder::ApplyTransform(Object& object, const json& t, const std::string& pointer) {
    if (!t.is_object()) {
        Error(pointer, "expected {position, rotation, scale}, found " + DescribeJson(t));
        return;
    }
    Transform& transform = object.GetTransform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string at = pointer + "/" + EscapePointer(it.key());
        // Fresh zeros for each key, so a two-number position gets z = 0 and nothing carries over
        // from the key before.
        float v[3] = {0, 0, 0};
        if (it.key() == "position") {
            if (ReadFloats(*it, 2, 3, v)) {
                transform.SetLocalPosition({v[0], v[1], v[2]});
            } else {
                Error(at, Expected(ValueKind::VEC3, *it));
            }
        } else if (it.key() == "rotation") {
            if (it->is_number()) {
                transform.SetLocalRotation(it->get<float>());
            } else {
                Error(at, "expected degrees as a number, found " + DescribeJson(*it));
            }
        } else if (it.key() == "scale") {
            // Depth scale defaults to 1 rather than 0: [2, 3] becomes (2, 3, 1) and does not
            // flatten the object.
            v[2] = 1;
            if (it->is_number()) {
                transform.SetLocalScale(it->get<float>());
            } else if (ReadFloats(*it, 2, 3, v)) {
                transform.SetLocalScale(Vec3{v[0], v[1], v[2]});
            } else {
                Error(at, "expected a number or [x, y(, z)], found " + DescribeJson(*it));
            }
        } else {
            Error(at, "unknown key '" + it.key() + "' (a transform has position, rotation, scale)");
        }
    }
}

void ContentBuilder::BuildComponent(Object& object, const json& entry, const std::string& pointer) {
    if (!entry.is_object()) {
        Error(pointer, "a component must be a JSON object, found " + DescribeJson(entry));
        return;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
        Error(pointer + "/type", "a component needs a \"type\" string");
        return;
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        Error(pointer + "/type", "unknown component type '" + typeName + "'");
        return;
    }
    // The registry holds more than components, and a component type may be registered without a
    // maker, so both tests are needed before makeComponent is called below.
    if (type->family != TypeFamily::COMPONENT || !type->makeComponent) {
        Error(pointer + "/type", "'" + typeName + "' is not a component type that content can create");
        return;
    }
    std::unique_ptr<Component> component = type->makeComponent();
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (enabled->is_boolean()) {
            component->SetEnabled(enabled->get<bool>());
        } else {
            Error(pointer + "/enabled", Expected(ValueKind::BOOL, *enabled));
        }
    }
    // AttachComponent takes over ownership, so a plain pointer is kept for filling the fields
    // afterwards. Wrong fields are reported, but the component stays attached.
    Component* raw = component.get();
    object.AttachComponent(std::move(component));
    ApplyFields(*type, raw, entry, pointer, true);
}

// The instance must be of the given type, since the registry's accessor turns the bare pointer
// into a field address with no further check here. skipReserved is true for components, whose
// callers handle type and enabled, and false for data assets, where enabled would be an ordinary
// field name.
void ContentBuilder::ApplyFields(const TypeInfo& type, void* instance, const json& fields,
                                 const std::string& pointer, bool skipReserved) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (skipReserved && (key == "type" || key == "enabled")) continue;
        const std::string at = pointer + "/" + EscapePointer(key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Error(at, "unknown field '" + key + "' of " + type.name);
            continue;
        }
        // Fields marked as run-time state are registered too, but content may not set them. They
        // get their own message so that the author does not take it for a misspelling.
        if (field->state) {
            Error(at, "'" + key + "' of " + type.name + " is run-time state, not configuration");
            continue;
        }
        ReadValue(*field->type, *it, field->access(instance), at);
    }
}

// ---------------------------------------------------------------- values

void ContentBuilder::ReadValue(const ValueType& type, const json& v, void* slot, const std::string& pointer) {
    // The kind decides the cast, so the slot must really hold that type. A value of the wrong
    // shape is reported and a single-value slot keeps what it had, such as the field's default;
    // null does the same, without a report, for references and asset paths.
    switch (type.kind) {
        case ValueKind::BOOL:
            if (!v.is_boolean()) return Error(pointer, Expected(type.kind, v));
            *static_cast<bool*>(slot) = v.get<bool>();
            return;
        case ValueKind::INT: {
            if (!v.is_number_integer()) return Error(pointer, Expected(type.kind, v));
            // Unsigned and signed numbers are compared in their own type: read as int64_t,
            // 18446744073709551615 would wrap to -1 and pass as an int. 3000000000 is above
            // 2147483647 and is refused.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                  : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        v.get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return Error(pointer, "integer out of range: " + v.dump());
            *static_cast<int*>(slot) = int(v.get<int64_t>());
            return;
        }
        case ValueKind::FLOAT:
            if (!v.is_number()) return Error(pointer, Expected(type.kind, v));
            *static_cast<float*>(slot) = v.get<float>();
            return;
        case ValueKind::STRING:
            if (!v.is_string()) return Error(pointer, Expected(type.kind, v));
            *static_cast<std::string*>(slot) = v.get<std::string>();
            return;
        case ValueKind::VEC2: {
            float f[2] = {0, 0};
            if (!ReadFloats(v, 2, 2, f)) return Error(pointer, Expected(type.kind, v));
            *static_cast<Vec2*>(slot) = {f[0], f[1]};
            return;
        }
        case ValueKind::VEC3: {
            float f[3] = {0, 0, 0};
            if (!ReadFloats(v, 2, 3, f)) return Error(pointer, Expected(type.kind, v));
            *static_cast<Vec3*>(slot) = {f[0], f[1], f[2]};
            return;
        }
        case ValueKind::COLOR: {
            if (v.is_string()) {
                std::optional<Color> c = Color::FromHex(v.get<std::string>());
                if (!c) return Error(pointer, "not a colour: '" + v.get<std::string>() + "' (use #RRGGBB or #RRGGBBAA)");
                *static_cast<Color*>(slot) = *c;
                return;
            }
            if (!v.is_array() || v.size() < 3 || v.size() > 4) return Error(pointer, Expected(type.kind, v));
            // Alpha starts at 255, so three channels give an opaque colour: [255, 0, 0] is filled
            // up to 255, 0, 0, 255.
            int bytes[4] = {0, 0, 0, 255};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() > 255) {
                    return Error(pointer + "/" + std::to_string(i), "a colour channel is an integer 0..255");
                }
                bytes[i] = int(v[i].get<int64_t>());
            }
            *static_cast<Color*>(slot) = Color::FromBytes(uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2]),
                                                          uint8_t(bytes[3]));
            return;
        }
        case ValueKind::ENUM: {
            const EnumInfo* info = TypeRegistry::FindEnum(type.target);
            if (!info) return Error(pointer, "enum type " + TypeRegistry::NameOf(type.target) + " is not registered");
            if (!v.is_string()) return Error(pointer, Expected(type.kind, v) + " (one of " + Join(info->values) + ")");
            std::optional<int64_t> number = info->ValueOf(v.get<std::string>());
            if (!number) {
                return Error(pointer, "'" + v.get<std::string>() + "' is not a value of " + info->name + " (one of " +
                                          Join(info->values) + ")");
            }
            // The number comes as int64_t whatever the enum's own size, so the store goes through
            // setEnum rather than a cast here.
            type.setEnum(slot, *number);
            return;
        }
        case ValueKind::OBJECT_REF:
        case ValueKind::COMPONENT_REF:
            if (v.is_null()) return;
            if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '#') {
                return Error(pointer, Expected(type.kind, v));
            }
            if (!_allowObjectRefs) return Error(pointer, "a data asset cannot reference scene objects");
            // Only the form of the reference has been checked, a # and at least one more
            // character, since the object may come later in the file. The entry holds the
            // addresses of the slot and of the JSON value, so neither may move before
            // ResolveReferences runs.
            _pending.push_back({&type, slot, &v, pointer});
            return;
        case ValueKind::DATA_ASSET: {
            if (v.is_null()) return;
            if (!v.is_string()) return Error(pointer, Expected(type.kind, v));
            const std::string path = v.get<std::string>();
            if (!IsSafeResourcePath(path)) return Error(pointer, "unsafe resource path '" + path + "'");
            // The reason text also decides the severity: one that mentions a cycle is an error,
            // any other only a warning, and both leave the slot as it was. Changing the loader's
            // wording can therefore change what fails.
            std::string why;
            std::shared_ptr<DataAsset> asset = Resources::LoadDataAsset(path, &why);
            if (!asset) {
                // A cycle can never load; an absent or broken asset is the asset's own problem.
                if (why.find("cycle") != std::string::npos) return Error(pointer, "data asset '" + path + "' " + why);
                return Warning(pointer, "data asset '" + path + "' " + why);
            }
            if (!type.setAsset(slot, asset)) {
                const TypeInfo* actual = TypeRegistry::TypeOf(*asset);
                return Error(pointer, "'" + path + "' is a " + (actual ? actual->name : std::string("data asset")) +
                                          ", not a " + TypeRegistry::NameOf(type.target));
            }
            return;
        }
        case ValueKind::ASSET_REF: {
            if (v.is_null()) return;
            if (!v.is_string()) return Error(pointer, Expected(type.kind, v));
            const std::string path = v.get<std::string>();
            if (path.empty()) return;
            if (!IsSafeResourcePath(path)) return Error(pointer, "unsafe resource path '" + path + "'");
            // The path is stored without loading anything, as AssetRef loads on first use.
            // Existence is looked up just for templates and the kinds Resources knows, and a
            // missing asset is only a warning: the path stays set.
            type.asAssetRef(slot)->SetPath(path);
            const bool checkable = type.target == std::type_index(typeid(Template)) || Resources::HasKind(type.target);
            if (checkable && !Resources::Exists(type.target, path)) {
                Warning(pointer, "no " + TypeRegistry::NameOf(type.target) + " at '" + path + "'");
            }
            return;
        }
        case ValueKind::BINDING:
            return ReadBinding(v, slot, pointer);
        case ValueKind::LIST: {
            if (!v.is_array()) return Error(pointer, Expected(type.kind, v));
            // The list gets its full size before any element is read: queued references keep
            // element addresses, which growing it later could invalidate. An element that fails
            // keeps the value it had after the resize, so indices still match the JSON.
            type.resize(slot, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                ReadValue(*type.element, v[i], type.at(slot, i), pointer + "/" + std::to_string(i));
            }
            return;
        }
    }
}

// Fills in the method and argument at once but leaves the target for ResolveReferences. The checks
// go on after an error so that a wrong key, method and argument can be reported together; ok then
// keeps a faulty binding out of the queue, and its target is not filled in.
void ContentBuilder::ReadBinding(const json& v, void* slot, const std::string& pointer) {
    if (v.is_null()) return;
    if (!v.is_object()) return Error(pointer, Expected(ValueKind::BINDING, v));
    if (!_allowObjectRefs) return Error(pointer, "a data asset cannot bind to scene objects");
    Binding& binding = *static_cast<Binding*>(slot);
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
            Error(pointer + "/" + EscapePointer(it.key()), "unknown key '" + it.key() + "' (a binding has target, method, arg)");
            ok = false;
        }
    }
    auto method = v.find("method");
    // Stays null unless the method is found, which skips the argument check below: without the
    // method, the kind of argument it takes is unknown.
    const MethodInfo* info = nullptr;
    if (method == v.end() || !method->is_string()) {
        Error(pointer + "/method", "a binding needs a \"Component.Method\" string");
        ok = false;
    } else {
        const std::string text = method->get<std::string>();
        const size_t dot = text.find('.');
        const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(std::string_view(text).substr(0, dot));
        if (dot == std::string::npos) {
            Error(pointer + "/method", "'" + text + "' is not \"Component.Method\"");
            ok = false;
        } else if (!type || type->family != TypeFamily::COMPONENT) {
            Error(pointer + "/method", "unknown component type '" + text.substr(0, dot) + "'");
            ok = false;
        } else if (!(info = type->FindMethod(std::string_view(text).substr(dot + 1)))) {
            Error(pointer + "/method", type->name + " has no bindable method '" + text.substr(dot + 1) + "'");
            ok = false;
        } else {
            binding.method = text;
        }
    }
    auto arg = v.find("arg");
    if (info) {
        const std::string at = pointer + "/arg";
        // A null argument counts as none, so it suits a method without parameters and fails for
        // the others.
        const bool has = arg != v.end() && !arg->is_null();
        switch (info->arg) {
            case ArgKind::NONE:
                if (has) {
                    Error(at, binding.method + " takes no argument");
                    ok = false;
                }
                break;
            case ArgKind::INT:
                if (!has || !arg->is_number_integer()) {
                    Error(at, binding.method + " takes an integer argument");
                    ok = false;
                } else {
                    binding.arg = int(arg->get<int64_t>());
                }
                break;
            case ArgKind::FLOAT:
                // A whole number is accepted and stored as a float, because Binding::Invoke wants
                // the variant to hold exactly the kind the method declares.
                if (!has || !arg->is_number()) {
                    Error(at, binding.method + " takes a number argument");
                    ok = false;
                } else {
                    binding.arg = arg->get<float>();
                }
                break;
            case ArgKind::STRING:
                if (!has || !arg->is_string()) {
                    Error(at, binding.method + " takes a string argument");
                    ok = false;
                } else {
                    binding.arg = arg->get<std::string>();
                }
                break;
        }
    }
    auto target = v.find("target");
    if (target == v.end() || !target->is_string() || target->get<std::string>().size() < 2 ||
        target->get<std::string>()[0] != '#') {
        Error(pointer + "/target", "a binding needs a target \"#id\"");
        return;
    }
    // The entry pairs the binding's slot with the JSON text of its target. Its pointer is that of
    // the whole binding, so ResolveReferences adds /target itself.
    if (ok) _pending.push_back({&ValueTypeOf<Binding>(), slot, &*target, pointer});
}

// ---------------------------------------------------------------- references

Object* ContentBuilder::ResolveObject(const std::string& text, const std::string& pointer) {
    // "#id" or "#id/Child/Path" into a template instance.
    const std::string_view body = std::string_view(text).substr(1);
    // The text is known to start with # and to be longer than that, as this was checked before it
    // was queued. From #door/Frame/Handle the id is door and the child path Frame/Handle; with no
    // slash the position is npos and substr takes the whole body as the id.
    const size_t slash = body.find('/');
    const std::string_view id = body.substr(0, slash);
    auto it = _ids.find(id);
    if (it == _ids.end()) {
        Error(pointer, "dangling reference '" + text + "': no object with id '" + std::string(id) + "' in this file");
        return nullptr;
    }
    if (slash == std::string_view::npos) return it->second;
    Object* child = it->second->FindChild(body.substr(slash + 1));
    if (!child) {
        Error(pointer, "dangling reference '" + text + "': '" + std::string(id) + "' has no child '" +
                           std::string(body.substr(slash + 1)) + "'");
    }
    return child;
}

// Must run after the objects of the document are built and before the JSON or the objects go away,
// because the entries hold raw pointers to both. An entry that cannot be resolved is reported, its
// slot stays as it was, and the rest go on.
void ContentBuilder::ResolveReferences() {
    for (const PendingRef& p : _pending) {
        if (p.type->kind == ValueKind::BINDING) {
            Binding& binding = *static_cast<Binding*>(p.slot);
            Object* target = ResolveObject(p.value->get<std::string>(), p.pointer + "/target");
            if (!target) continue;
            // The method text was checked when it was read, so it has a dot and a known type; new
            // here is whether the target carries that component. Binding::Invoke looks the
            // component up again at each call, so only the object is stored.
            const std::string typeName = binding.method.substr(0, binding.method.find('.'));
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->FindOn(*target)) {
                Error(p.pointer + "/target", "binding target '" + p.value->get<std::string>() + "' has no " +
                                                 typeName + " component");
                continue;
            }
            binding.target = Ref<Object>(target);
            continue;
        }
        const std::string text = p.value->get<std::string>();
        Object* target = ResolveObject(text, p.pointer);
        if (!target) continue;
        if (p.type->kind == ValueKind::OBJECT_REF) {
            *static_cast<Ref<Object>*>(p.slot) = Ref<Object>(target);
            continue;
        }
        // The reference names an object and the field's type picks the component on it. If two
        // fit, the one with the lower index is taken.
        Component* found = nullptr;
        for (size_t i = 0; i < target->GetComponentCount() && !found; ++i) {
            Component* c = target->GetComponentAt(i);
            if (p.type->acceptsComponent(c)) found = c;
        }
        if (!found) {
            Error(p.pointer, "'" + text + "' has no component of type " + TypeRegistry::NameOf(p.type->target));
            continue;
        }
        p.type->setComponent(p.slot, found);
    }
    // The entries point into the JSON and the built objects, so they are dropped once used, and a
    // second call finds nothing to do.
    _pending.clear();
}

// ---------------------------------------------------------------- scenes

bool ContentBuilder::CheckScene(const json& doc) {
    // The order of the tests matters: reading roots from a const json that lacks it is undefined,
    // so contains goes first.
    if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
        Error("", "a scene is {\"roots\": [objects]}");
        return false;
    }
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "roots") continue;
        Error("/" + EscapePointer(it.key()), "unknown key '" + it.key() + "' (a scene has roots)");
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------- data assets

std::shared_ptr<DataAsset> ContentBuilder::BuildDataAsset(const json& doc, const std::string& resourcePath,
                                                          const std::string& name) {
    if (!doc.is_object()) {
        Error("", "a data asset must be a JSON object, found " + DescribeJson(doc));
        return nullptr;
    }
    auto typeIt = doc.find("type");
    if (typeIt == doc.end() || !typeIt->is_string()) {
        Error("/type", "a data asset needs a \"type\" string");
        return nullptr;
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        Error("/type", "unknown data asset type '" + typeName + "'");
        return nullptr;
    }
    if (type->family != TypeFamily::DATA_ASSET || !type->makeAsset) {
        Error("/type", "'" + typeName + "' is not a data asset type that content can create");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->makeAsset();
    asset->SetIdentity(resourcePath, name);
    // Object ids belong to a tree of objects, which an asset does not have, so references to
    // objects are refused while the fields are read. This also keeps the queue free of pointers
    // into the local copy below, which dies with this call.
    _allowObjectRefs = false;
    // The type key was used above and is not a field. ApplyFields is told not to skip it, so it is
    // removed from a copy.
    json fields = doc;
    fields.erase("type");
    ApplyFields(*type, asset.get(), fields, "", false);
    _allowObjectRefs = true;
    // Field errors are collected first and judged together at the end, so that a partly filled
    // asset is not handed out.
    return Failed() ? nullptr : asset;
}

}  // namespace stage
