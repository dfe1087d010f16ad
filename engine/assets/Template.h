#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace stage {

class Object;
class ContentReport;

// An authored object tree that can be instantiated any number of times: a "<path>.template.json"
// file (or a packed file's entry) built once into a detached prototype that is never in the
// world. Instances are deep clones of the prototype, so references inside the tree point into
// each instance and references to assets are shared.
class Template {
public:
    static constexpr const char* FILE_SUFFIX = ".template.json";

    Template(std::string resourcePath, std::string name, std::unique_ptr<Object> root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // Builds a template from JSON text; null, with the problems in `report`, when it has errors.
    // `file` names it in diagnostics.
    static std::shared_ptr<Template> FromText(const std::string& file, std::string_view text,
                                              ContentReport& report, std::string resourcePath = {});

    const std::string& GetName() const { return _name; }
    const std::string& GetResourcePath() const { return _resourcePath; }
    const Object& Prototype() const { return *_root; }

    // A detached deep copy, for World::Adopt or a scene being assembled.
    std::unique_ptr<Object> Build() const;

private:
    std::string _resourcePath;
    std::string _name;
    std::unique_ptr<Object> _root;
};

}  // namespace stage
