/*
 * Turns a chapter or meta-game location number into the three names the content loader works with:
 * server address, cache folder and object name. Each public request first drops what needs no
 * download, then builds the names and passes them to AssetLoader::LoadFromServer. A true result
 * only means that the request was handed over, since success or failure is handled by the loader.
 */
#include "game/content/DownloadableContentController.h"

#include <cctype>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/text/NumberFormat.h"
#include "game/content/AssetLoader.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"

namespace hog {

namespace {

constexpr const char* META_FOLDER = "Meta";

// The cast matters because std::tolower is undefined for a negative char other than EOF.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Gives 0 when there is no packages controller or it has no package of that type.
int TotalChapters(PackageType packType) {
    const PackagesController* packages = PackagesController::Instance.Get();
    const PackageInfo* package = packages ? packages->GetPackageInfoForType(packType).get() : nullptr;
    return package ? package->GetTotalChaptersCount() : 0;
}

AssetLoader* Loader() {
    AssetLoader* loader = AssetLoader::Instance.Get();
    if (!loader) stage::Log::Write("DOWNLOAD", "no content loader; nothing is fetched");
    return loader;
}

}  // namespace

void DownloadableContentController::Describe(stage::Schema<DownloadableContentController>& s) {
    s.Field("_chapterContentLink", &DownloadableContentController::_chapterContentLink);
}

void DownloadableContentController::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
    if (_chapterContentLink.empty()) _chapterContentLink = stage::Settings::GetString("contentBaseAddress");
    if (_chapterContentLink.empty()) stage::Log::Write("DOWNLOAD", "no content server address; downloads will fail");
}

void DownloadableContentController::OnDestroy() {
    // A duplicate that lost the claim in Awake must not clear the reference to the live instance.
    if (Instance.Get() == this) Instance = {};
}

bool DownloadableContentController::LoadChapter(PackageType packType, int chapterNumber, bool background) {
    if (packType == PackageType::PART_1 && chapterNumber < INSTALLED_PART_1_CHAPTERS) return false;
    if (chapterNumber < 0) return false;
    // Past the first package's last chapter the second package's first one follows.
    if (packType == PackageType::PART_1 && chapterNumber >= TotalChapters(PackageType::PART_1)) {
        packType = PackageType::PART_2;
        chapterNumber = 1;
    }
    // Tested after the switch above, so a request carried over from the first package is covered
    // too: were the second package's total 1, its chapter 1 would end here.
    if (packType == PackageType::PART_2 && chapterNumber == TotalChapters(PackageType::PART_2)) return false;
    AssetLoader* loader = Loader();
    if (!loader) return false;
    const std::string number = stage::NumberFormat::ToDecimal(chapterNumber);
    const std::string folder(PackageTypeName(packType));
    // Chapter 4 of PART_1 gives an address ending in "part_1_chapter_4", the folder "PART_1" and
    // the object "Chapter_4"; only the address uses the lower-case name.
    loader->LoadFromServer(_chapterContentLink + LowerCase(folder) + "_chapter_" + number, folder, "Chapter_" + number,
                           background);
    return true;
}

void DownloadableContentController::LoadNecessaryContent(PackageType packType, int chapterNumber) {
    // Reached chapter 3 asks for chapter 4, the first one not installed; from chapter 2 the next
    // would be 3, which ships with the game.
    if (packType == PackageType::PART_1 && chapterNumber <= NO_PREFETCH_UNTIL_CHAPTER) return;
    LoadChapter(packType, chapterNumber + 1, true);
}

bool DownloadableContentController::LoadMetaLocation(int locationIndex, bool background) {
    if (locationIndex == INSTALLED_META_LOCATION || locationIndex < 0) return false;
    AssetLoader* loader = Loader();
    if (!loader) return false;
    const std::string index = stage::NumberFormat::ToDecimal(locationIndex);
    loader->LoadFromServer(_chapterContentLink + "meta_game_" + index, META_FOLDER, index, background);
    return true;
}

void DownloadableContentController::MetaGamePlayed(int locationIndex, bool background) {
    // A prefetch gives way to a load that is still under way, while a foreground request goes on
    // regardless.
    if (background && AssetLoader::sIsDownloading) return;
    AssetLoader* loader = Loader();
    if (!loader) return;
    // The argument is the location being played, so playing 1 requests "meta_game_2" with the
    // object name "2".
    const std::string index = stage::NumberFormat::ToDecimal(locationIndex + 1);
    loader->LoadFromServer(_chapterContentLink + "meta_game_" + index, META_FOLDER, index, background);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::DownloadableContentController, "DownloadableContentController")
