// Checks every scene, template and data asset under an assets folder through the type
// registry, and the content rules (every localized asset in all ten languages, every character
// in the fonts, every referenced asset present, chapter placements on their drawing's surfaces,
// every conversation line for line in every language with known speakers): prints each problem as
// "file: /json/pointer: reason" and exits 1 when there is any. Extra roots are searched after
// assets/resources, as the game searches the pipeline's generated resources.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "game/episode/PlacementRules.h"
#include "game/episode/WordRules.h"
#include "game/flow/PackageContentRules.h"
#include "game/minigames/boiler/BoilerRules.h"
#include "game/meta/MetaLocationRules.h"
#include "game/story/ConversationRules.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: content-check <assets folder> [extra resource root...]\n");
        return 2;
    }
    std::vector<std::filesystem::path> extraRoots;
    for (int i = 2; i < argc; ++i) extraRoots.emplace_back(argv[i]);

    // Nested loads log their own diagnostics; the report below already holds every problem.
    stage::Log::SetSink([](std::string_view, std::string_view) {});
    stage::ContentCheck::Result result = stage::ContentCheck::Run(argv[1], extraRoots);
    // The story's rules: conversations line for line in every language, known speakers.
    hog::ConversationRules::Check(argv[1], result.report);
    // Every findable word in every language.
    hog::WordRules::Check(argv[1], result.report);
    hog::PackageContentRules::Check(argv[1], result.report);
    // The boiler starts with its badge under rocks.
    hog::BoilerRules::Check(argv[1], result.report);
    // Meta locations: a tasks controller and a scaler, the registry's task count, one effect each.
    hog::MetaLocationRules::Check(argv[1], result.report);
    stage::Log::SetSink(nullptr);
    // Chapter scenes: objects on the drawing's surfaces, partly hidden, big enough to tap.
    const int chapters = hog::PlacementRules::Check(argv[1], extraRoots, result.report);

    for (const stage::ContentError& e : result.report.Errors()) std::printf("error: %s\n", e.ToString().c_str());
    for (const stage::ContentError& e : result.report.Warnings()) std::printf("warning: %s\n", e.ToString().c_str());
    if (!result.glyphsChecked) std::printf("note: no fonts/fonts among the resource roots; characters not checked\n");
    std::printf("%d files checked (%d chapter scenes by their placement rules), %zu errors, %zu warnings\n",
                result.filesChecked, chapters, result.report.Errors().size(), result.report.Warnings().size());
    return result.Ok() ? 0 : 1;
}
