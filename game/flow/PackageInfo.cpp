/*
 * Binds a package's authored fields to their asset names and works out which scene template a
 * chapter and episode use. Most package types number their scenes by chapter; cases go through a
 * second asset, loaded on demand, that maps each episode to a scene. An empty path is the signal
 * for no scene, so callers must test for it.
 */
#include "game/flow/PackageInfo.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "game/flow/CaseChaptersInfo.h"
#include "game/flow/ContentPaths.h"

namespace hog {

// These strings are the keys in the asset files. PackageContentRules reads several of them
// straight from the JSON, so a renamed key must change there and in the assets as well.
void PackageInfo::Describe(stage::Schema<PackageInfo>& s) {
    s.Field("_packageName", &PackageInfo::_packageName);
    s.Field("_packType", &PackageInfo::_packType);
    s.Field("_reachedChapterDefValue", &PackageInfo::_reachedChapterDefValue);
    s.Field("_prefName", &PackageInfo::_prefName);
    s.Field("_totalChaptersCount", &PackageInfo::_totalChaptersCount);
    s.Field("_itemTemplate", &PackageInfo::_itemTemplate);
    s.Field("_chapterInfoPath", &PackageInfo::_chapterInfoPath);
    s.Field("_cluesInfoPath", &PackageInfo::_cluesInfoPath);
    s.Field("_conversationsInfoPath", &PackageInfo::_conversationsInfoPath);
    s.Field("_menuConversationsInfoPath", &PackageInfo::_menuConversationsInfoPath);
    s.Field("_templatesPath", &PackageInfo::_templatesPath);
    s.Field("_episodesInfoPath", &PackageInfo::_episodesInfoPath);
    s.Field("_tutorialPath", &PackageInfo::_tutorialPath);
}

std::string PackageInfo::GetChapterPath(int chapterNumber, int episodeNumber) const {
    // The episode plays no part here: chapter 3 gives the templates path followed by 3 for all its
    // episodes.
    if (_packType != PackageType::CASES) return _templatesPath + stage::NumberFormat::ToDecimal(chapterNumber);

    const std::string casePath = ContentPaths::ChapterInfo(*this, chapterNumber);
    const auto caseInfo = stage::Resources::Load<CaseChaptersInfo>(casePath);
    if (!caseInfo) {
        stage::Log::Write("CONTENT", "no case data at " + casePath + "; the episode has no scene");
        return {};
    }
    const int sceneNumber = caseInfo->GetChapterNumberForEpisode(episodeNumber);
    // A negative number means the case data has no scene for this episode. Otherwise the scene
    // number replaces the case number: if case 2 names scene 7, the path ends in 7.
    if (sceneNumber < 0) return {};
    return _templatesPath + stage::NumberFormat::ToDecimal(sceneNumber);
}

// The item template has no counterpart in Fields and stays unset, so a package made here can't
// supply one.
std::shared_ptr<PackageInfo> PackageInfo::Make(const Fields& f) {
    auto info = std::make_shared<PackageInfo>();
    info->_packageName = f.packageName;
    info->_packType = f.packType;
    info->_reachedChapterDefValue = f.reachedChapterDefValue;
    info->_prefName = f.prefName;
    info->_totalChaptersCount = f.totalChaptersCount;
    info->_chapterInfoPath = f.chapterInfoPath;
    info->_cluesInfoPath = f.cluesInfoPath;
    info->_conversationsInfoPath = f.conversationsInfoPath;
    info->_menuConversationsInfoPath = f.menuConversationsInfoPath;
    info->_templatesPath = f.templatesPath;
    info->_episodesInfoPath = f.episodesInfoPath;
    info->_tutorialPath = f.tutorialPath;
    return info;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PackageInfo, "PackageInfo")
