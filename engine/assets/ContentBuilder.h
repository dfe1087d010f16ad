#pragma once
// Internal to the content loader, the scene manager and the content check: includes the JSON
// library, so keep it out of other headers.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentReport.h"
#include "engine/assets/ValueType.h"

namespace stage {

class Object;
class Component;
class DataAsset;
struct TypeInfo;

// Turns one content file's JSON into detached objects or a data asset. Building records every
// "#id" reference and binding; ResolveReferences then points them at the objects of the same
// file. Problems go to the report with this file's name and the JSON pointer; the builder
// keeps going so one pass finds them all, and the caller throws the result away when
// Failed() says so.
class ContentBuilder {
public:
    ContentBuilder(std::string file, ContentReport& report);

    // False, with the parser's message, when the text is not JSON.
    bool Parse(std::string_view text, nlohmann::json& out);
    // A plain object entry or a template instance with its overrides. Never null: a broken
    // entry still yields an object so that references into it stay valid until the build is
    // discarded.
    std::unique_ptr<Object> BuildObject(const nlohmann::json& entry, const std::string& pointer);
    // Points every recorded reference and binding at its target; call after the last object.
    void ResolveReferences();
    // Whether a scene file's JSON is {"roots": [...]} and nothing else; reports otherwise.
    bool CheckScene(const nlohmann::json& doc);
    // A data asset from its file's JSON ({"type": ..., fields...}); null on errors.
    std::shared_ptr<DataAsset> BuildDataAsset(const nlohmann::json& doc, const std::string& resourcePath,
                                              const std::string& name);

    bool Failed() const { return _report.Errors().size() > _errorsBefore; }
    const std::string& File() const { return _file; }

    // "~" and "/" escaped for use as one JSON pointer token.
    static std::string EscapePointer(std::string_view token);

private:
    struct PendingRef {
        const ValueType* type = nullptr;
        void* slot = nullptr;
        const nlohmann::json* value = nullptr;
        std::string pointer;
    };

    void Error(const std::string& pointer, std::string reason);
    void Warning(const std::string& pointer, std::string reason);

    std::unique_ptr<Object> BuildInstance(const nlohmann::json& entry, const std::string& pointer);
    void ApplyOverride(Object& target, const nlohmann::json& ov, const std::string& pointer, bool instanceRoot,
                       const std::string& templatePath);
    void RegisterId(const nlohmann::json& entry, const std::string& pointer, Object* object);
    void ApplyTransform(Object& object, const nlohmann::json& t, const std::string& pointer);
    void BuildComponent(Object& object, const nlohmann::json& entry, const std::string& pointer);
    void ApplyFields(const TypeInfo& type, void* instance, const nlohmann::json& fields, const std::string& pointer,
                     bool skipReserved);
    void ReadValue(const ValueType& type, const nlohmann::json& value, void* slot, const std::string& pointer);
    void ReadBinding(const nlohmann::json& value, void* slot, const std::string& pointer);
    Object* ResolveObject(const std::string& text, const std::string& pointer);

    std::string _file;
    ContentReport& _report;
    size_t _errorsBefore = 0;
    bool _allowObjectRefs = true;
    std::map<std::string, Object*, std::less<>> _ids;
    std::map<std::string, std::string, std::less<>> _idPointers;
    std::vector<PendingRef> _pending;
};

// A short description of a JSON value's type for messages ("a string", "an array").
std::string DescribeJson(const nlohmann::json& value);

}  // namespace stage
