/*
 * Builds templates from JSON text and copies their prototype tree on request.
 */
#include "engine/assets/Template.h"

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/core/Object.h"

namespace stage {

Template::Template(std::string resourcePath, std::string name, std::unique_ptr<Object> root)
    : _resourcePath(std::move(resourcePath)), _name(std::move(name)), _root(std::move(root)) {}

// Defined here because destroying _root needs the complete Object type, which the header only
// declares.
Template::~Template() = default;

std::shared_ptr<Template> Template::FromText(const std::string& file, std::string_view text, ContentReport& report,
                                             std::string resourcePath) {
    std::unique_ptr<Object> root = ContentLoader::LoadObjectTree(file, text, report);
    if (!root) return nullptr;
    // Must run before the moves below. "Chapters/Chapter 1" gives "Chapter 1"; without a slash,
    // npos + 1 wraps to 0 and the whole path is the name.
    std::string name = resourcePath.empty() ? root->GetName() : resourcePath.substr(resourcePath.rfind('/') + 1);
    return std::make_shared<Template>(std::move(resourcePath), std::move(name), std::move(root));
}

std::unique_ptr<Object> Template::Build() const { return ObjectCloner::Clone(*_root); }

}  // namespace stage
