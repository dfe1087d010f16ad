/*
 * Turns JSON text into detached object trees, scene roots or data assets. Each method makes its
 * own ContentBuilder over the caller's report, parses the text, builds from the document and gives
 * back an empty result if a step fails. For objects the order is build, then resolve references,
 * then ask Failed, so an error found by either step discards the result.
 */
#include "engine/assets/ContentLoader.h"

#include "engine/assets/ContentBuilder.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Object.h"

namespace stage {

std::unique_ptr<Object> ContentLoader::LoadObjectTree(const std::string& file, std::string_view text,
                                                      ContentReport& report) {
    ContentBuilder builder(file, report);
    nlohmann::json doc;
    if (!builder.Parse(text, doc)) return nullptr;
    std::unique_ptr<Object> root = builder.BuildObject(doc, "");
    builder.ResolveReferences();
    if (builder.Failed()) return nullptr;
    return root;
}

std::optional<std::vector<std::unique_ptr<Object>>> ContentLoader::LoadSceneRoots(const std::string& file,
                                                                                  std::string_view text,
                                                                                  ContentReport& report) {
    ContentBuilder builder(file, report);
    nlohmann::json doc;
    if (!builder.Parse(text, doc)) return std::nullopt;
    // Must pass before doc["roots"] is read, since operator[] on a non-const json object inserts
    // null for a missing key.
    if (!builder.CheckScene(doc)) return std::nullopt;
    std::vector<std::unique_ptr<Object>> roots;
    const nlohmann::json& list = doc["roots"];
    for (size_t i = 0; i < list.size(); ++i) roots.push_back(builder.BuildObject(list[i], "/roots/" + std::to_string(i)));
    // Runs once, after the loop, so every root has been built by then.
    builder.ResolveReferences();
    if (builder.Failed()) return std::nullopt;
    return roots;
}

std::shared_ptr<DataAsset> ContentLoader::LoadDataAsset(const std::string& file, std::string_view text,
                                                        ContentReport& report, const std::string& resourcePath,
                                                        const std::string& name) {
    ContentBuilder builder(file, report);
    nlohmann::json doc;
    if (!builder.Parse(text, doc)) return nullptr;
    return builder.BuildDataAsset(doc, resourcePath, name);
}

}  // namespace stage
