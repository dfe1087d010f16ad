/*
 * Reads and writes per-package progress and the language code in the preference store, through
 * static methods that need no live instance. Each progress call first resolves its package,
 * falling back to the controller's current one, then forms the key from that package's prefix.
 * With no package at all, reads return a default and writes do nothing, so a caller gets no sign
 * that a value was dropped.
 */
#include "game/flow/ProgressManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/CaseMapping.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/flow/PrefKeys.h"

namespace hog {

namespace {

constexpr size_t LONGEST_LANGUAGE_CODE = 8;

// The package asked for, or the current one; null (logged) when there is neither.
const PackageInfo* Resolve(const PackageInfo* package) { return package ? package : PackagesController::Current(); }

// Accepts ASCII letters only, so "pt" passes while "pt-BR", "../x" and an empty string fail.
// Digits, dots and slashes must stay out because the code is used as a folder name.
bool IsPlainCode(const std::string& code) {
    if (code.empty() || code.size() > LONGEST_LANGUAGE_CODE) return false;
    for (char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace

void ProgressManager::Describe(stage::Schema<ProgressManager>&) {}

// Stateless, so a later instance may simply take over the slot.
void ProgressManager::Awake() {
    // Assigned without checking for an earlier instance, unlike the controller's single claim.
    instance = stage::Ref<ProgressManager>(this);
    stage::World::MarkSurviving(GetObject());
}

std::string ProgressManager::GetLanguage() {
    const std::string stored = GamePreferences::Get(PrefKeys::LANGUAGE);
    // The code becomes part of resource paths: anything but a plain code reads as English.
    if (!IsPlainCode(stored)) {
        stage::Log::Write("PROGRESS", "stored language is not a language code; using en");
        return "en";
    }
    // The setting is stored in upper case, while the content folders use lower case: "JA" becomes
    // "ja".
    return stage::CaseMapping::ToLowerAscii(stored);
}

int ProgressManager::GetLastPlayedChapterNumber(const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return PrefKeys::LAST_PLAYED_CHAPTER.absent;
    return GamePreferences::Store().GetInt(PrefKeys::Package(p->GetPrefPrefix(), PrefKeys::LAST_PLAYED_CHAPTER.name),
                                           PrefKeys::LAST_PLAYED_CHAPTER.absent);
}

void ProgressManager::SetLastPlayedChapterNumber(int chapterNumber, const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return;
    GamePreferences::Store().SetInt(PrefKeys::Package(p->GetPrefPrefix(), PrefKeys::LAST_PLAYED_CHAPTER.name),
                                    chapterNumber);
}

int ProgressManager::GetReachedEpisodeNumber(int chapterNumber, const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return PrefKeys::PROGRESS.absent;
    return GamePreferences::Store().GetInt(PrefKeys::ChapterProgress(p->GetPrefPrefix(), chapterNumber),
                                           PrefKeys::PROGRESS.absent);
}

// Stores the number as given, without comparing it to the saved one, so a lower value moves the
// player back.
void ProgressManager::SetReachedEpisodeNumber(int chapterNumber, int episodeNumber, const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return;
    GamePreferences::Store().SetInt(PrefKeys::ChapterProgress(p->GetPrefPrefix(), chapterNumber), episodeNumber);
}

int ProgressManager::GetReachedChapterNumber(const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return 0;
    // The fallback comes from the package, not from a shared constant: a fresh player in a package
    // whose default is 4 reads 4. Nothing is written by the read, so a changed default still
    // reaches players with no stored value.
    return GamePreferences::Store().GetInt(PrefKeys::Package(p->GetPrefPrefix(), PrefKeys::REACHED_CHAPTER.name),
                                           p->GetReachedChapterDefValue());
}

void ProgressManager::SetReachedChapterNumber(int chapterNumber, const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return;
    GamePreferences::Store().SetInt(PrefKeys::Package(p->GetPrefPrefix(), PrefKeys::REACHED_CHAPTER.name),
                                    chapterNumber);
}

bool ProgressManager::IsChapterPassed(const PackageInfo* package) {
    const PackageInfo* p = Resolve(package);
    if (!p) return false;
    // Passes the resolved package on, so both numbers come from the same one. With 10 chapters
    // numbered from 0, the last is 9, and a reached chapter of 10 means the player has gone beyond
    // it.
    return GetReachedChapterNumber(p) >= p->GetTotalChaptersCount();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::ProgressManager, "ProgressManager")
