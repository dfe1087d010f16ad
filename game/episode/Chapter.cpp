/*
 * Builds one episode: it takes the episode data, has the generator choose placements, puts them in
 * playing order and switches the scene to match. Objects and words are two lists that run side by
 * side, so each reordering is done to both. Fixed tutorial objects, where there are some, replace
 * the generated ones before the ordering. The game model is made last, because collecting the
 * words also fills _wordAfterTool, which the model takes.
 */
#include "game/episode/Chapter.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/episode/DraggableItem.h"
#include "game/episode/FindableObject.h"
#include "game/episode/GameModel.h"
#include "game/episode/Regions.h"
#include "game/flow/ContentPaths.h"
#include "game/flow/Episode.h"
#include "game/flow/EpisodeInfo.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/PackagesController.h"
#include "game/tutorials/TutorialManager.h"

namespace hog {

namespace {

void SetCollidersEnabled(stage::Object* o, bool enabled) {
    for (auto* c : o->GetComponents<stage::Collider2D>()) c->SetEnabled(enabled);
}

bool Has(const std::vector<stage::Object*>& list, const stage::Object* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

void Chapter::Describe(stage::Schema<Chapter>& s) {
    s.Field("_regionsController", &Chapter::_regionsController);
    s.State("_currEpisodeInfo", &Chapter::_currEpisodeInfo);
    s.State("_wordAfterTool", &Chapter::_wordAfterTool);
}

// With no current package, or when the load gives nothing, info is null and SetUpEpisode puts an
// empty episode in its place.
std::vector<stage::Object*> Chapter::SetChapterAndEpisodeNumber(int chapterNumber, int episodeNumber) {
    std::shared_ptr<EpisodeInfo> info;
    if (const PackageInfo* package = PackagesController::Current()) {
        info = stage::Resources::Load<EpisodeInfo>(ContentPaths::EpisodeInfo(*package, chapterNumber, episodeNumber));
    }
    return SetUpEpisode(chapterNumber, episodeNumber, std::move(info));
}

std::vector<stage::Object*> Chapter::SetUpEpisode(int chapterNumber, int episodeNumber,
                                                  std::shared_ptr<EpisodeInfo> info) {
    _currEpisodeInfo = std::move(info);
    // Cleared so that the tool word of an earlier set-up cannot reach the model of an episode
    // without a tool.
    _wordAfterTool.clear();
    if (!_currEpisodeInfo) {
        // Without episode data nothing can be drawn: an empty episode rather than a crash.
        stage::Log::Write("CHAPTER", "no episode data for chapter " + std::to_string(chapterNumber) + " episode " +
                                         std::to_string(episodeNumber));
        _currEpisodeInfo = std::make_shared<EpisodeInfo>();
    }
    // Comes after a missing info has been replaced, so the Episode component is not handed null.
    if (auto* episode = GetComponent<Episode>()) episode->SetEpisodeInfo(_currEpisodeInfo);
    Regions* regions = _regionsController.Get();
    // The assigned generator wins; one on this same object is the fallback.
    if (!regions) regions = GetComponent<Regions>();
    std::vector<stage::Object*> objects;
    std::vector<std::string> mustShow;
    std::vector<stage::Object*> decoration;
    if (regions) {
        Regions::GeneratedSet set = regions->GenerateCurrentEpisodeWordsSet(*_currEpisodeInfo, chapterNumber);
        objects = std::move(set.findable);
        mustShow = std::move(set.mustShow);
        decoration = std::move(set.decoration);
    } else {
        stage::Log::Write("CHAPTER", "the chapter has no placement generator");
    }
    // The tutorial chapter teaches with its own fixed objects, in teaching order; a decoration
    // with the word of one of them would only mislead.
    const TutorialManager* tutorial = chapterNumber == 0 ? GetComponent<TutorialManager>() : nullptr;
    // An episode for which the tutorial has no fixed objects keeps the generated ones.
    if (tutorial && !tutorial->GetEpisodeObjects(episodeNumber).empty()) {
        objects = tutorial->GetEpisodeObjects(episodeNumber);
        // These entries belong to the generated set. Left in, their count would move the fixed
        // objects out of teaching order.
        mustShow.clear();
        std::vector<std::string> taught;
        for (stage::Object* o : objects) {
            if (FindableObject* f = o->GetComponent<FindableObject>()) taught.push_back(f->GetWord());
        }
        // A decoration that is itself one of the fixed objects is dropped too, so no object stays
        // on both lists.
        std::erase_if(decoration, [&](stage::Object* o) {
            FindableObject* f = o ? o->GetComponent<FindableObject>() : nullptr;
            return Has(objects, o) || (f && std::find(taught.begin(), taught.end(), f->GetWord()) != taught.end());
        });
    }
    // Reorders objects in place and fills _wordAfterTool, so the model and the returned list both
    // depend on this call coming first.
    std::vector<std::string> words = GetWordsFromGeneratedObjects(objects, mustShow, decoration);
    _gameModel = std::make_shared<GameModel>(chapterNumber, episodeNumber, std::move(words), _currEpisodeInfo,
                                             _wordAfterTool);
    return objects;
}

// Expects the special placements at the front of objects, the clue or the tool with what it
// reveals, and leaves them at the end. The returned words match the reordered objects index by
// index.
std::vector<std::string> Chapter::GetWordsFromGeneratedObjects(std::vector<stage::Object*>& objects,
                                                               const std::vector<std::string>& mustShow,
                                                               const std::vector<stage::Object*>& decoration) {
    std::vector<std::string> words;
    for (stage::Object* o : objects) {
        FindableObject* f = o->GetComponent<FindableObject>();
        // An object without a FindableObject still adds an empty word, which keeps the two lists
        // the same length.
        words.push_back(f ? f->GetWord() : std::string());
        if (f && f->IsTool()) {
            if (stage::Object* draggable = f->GetDraggableToolObject()) {
                if (auto* item = draggable->GetComponent<DraggableItem>()) {
                    if (auto* target = item->GetTargetCollider()) target->SetEnabled(true);
                }
            }
            stage::Object* revealed = f->GetItemAfterTool();
            FindableObject* r = revealed ? revealed->GetComponent<FindableObject>() : nullptr;
            // When nothing is revealed, only the lock text is stored. With several tools in the
            // list, the last one sets the value.
            _wordAfterTool = (r ? r->GetWord() : std::string()) + lockIconText;
        }
    }
    // The tail: the clue last, or the tool then what it reveals.
    size_t tail = 0;
    auto moveFrontToEnd = [&](size_t count) {
        // The cap protects short lists: a single object with a count of 2 simply stays in place.
        // With A B C D, a count of 2 gives C D A B and a tail of 2.
        count = std::min(count, objects.size());
        std::rotate(objects.begin(), objects.begin() + std::ptrdiff_t(count), objects.end());
        std::rotate(words.begin(), words.begin() + std::ptrdiff_t(count), words.end());
        tail = count;
    };
    FindableObject* first = objects.empty() ? nullptr : objects.front()->GetComponent<FindableObject>();
    // A minigame takes the first two placements as the tail whatever their kind; otherwise the
    // first object's kind decides, and a plain one leaves no tail.
    if (_currEpisodeInfo->IsThereAMinigame()) {
        moveFrontToEnd(2);
    } else if (first && first->IsClue()) {
        moveFrontToEnd(1);
    } else if (first && first->IsTool()) {
        moveFrontToEnd(2);
    }
    // The must-show placements go just before the tail.
    const size_t n = objects.size();
    // Only the number of must-show entries is used, so their objects have to be at the front by
    // now. With A B C D E T, a tail of 1 and one entry, A goes to index 4: B C D E A T. Several
    // entries keep their order among themselves. The check n > tail keeps the unsigned index from
    // wrapping below zero.
    for (size_t i = 0; i < mustShow.size() && n > tail; ++i) {
        stage::Object* o = objects.front();
        std::string w = words.front();
        objects.erase(objects.begin());
        words.erase(words.begin());
        objects.insert(objects.begin() + std::ptrdiff_t(n - tail - 1), o);
        words.insert(words.begin() + std::ptrdiff_t(n - tail - 1), std::move(w));
    }

    // Switch the scene: findable objects on, decoration on without colliders, the rest off.
    if (Regions* regions = _regionsController.Get() ? _regionsController.Get() : GetComponent<Regions>()) {
        // The tree has two levels: groups under the root, placements under each group.
        if (stage::Object* root = regions->GetAllFindableObjects()) {
            for (size_t g = 0; g < root->GetChildCount(); ++g) {
                stage::Object* group = root->GetChild(g);
                for (size_t p = 0; p < group->GetChildCount(); ++p) {
                    stage::Object* placement = group->GetChild(p);
                    placement->SetActive(Has(objects, placement));
                }
            }
            // The first pass has switched off all but the findable placements; this one brings the
            // decoration back with its colliders disabled, so it is seen but cannot be hit. A
            // placement on both lists stays findable.
            for (size_t g = 0; g < root->GetChildCount(); ++g) {
                stage::Object* group = root->GetChild(g);
                for (size_t p = 0; p < group->GetChildCount(); ++p) {
                    stage::Object* placement = group->GetChild(p);
                    if (Has(objects, placement)) continue;
                    if (Has(decoration, placement)) {
                        placement->SetActive(true);
                        SetCollidersEnabled(placement, false);
                    } else {
                        placement->SetActive(false);
                    }
                }
            }
        }
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        // Only the first four objects start with their colliders on. With six objects, those at
        // index 4 and 5 are shown but cannot be hit until their colliders are enabled.
        SetCollidersEnabled(objects[i], i < 4);
        // Keeps x and y and sets the local depth to 0, so the findable objects do not keep
        // differing depths from the scene.
        stage::Vec3 local = objects[i]->GetTransform().GetLocalPosition();
        objects[i]->GetTransform().SetLocalPosition({local.x, local.y, 0});
    }
    return words;
}

// Gives the assigned reference only: null when none is set, even if set-up used a generator found
// on this object.
Regions* Chapter::GetRegions() const { return _regionsController.Get(); }

void Chapter::SetRegions(Regions* regions) { _regionsController = regions; }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::Chapter, "Chapter")
