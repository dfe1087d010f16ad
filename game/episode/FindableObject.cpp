/*
 * Matches a released pointer against the words on the panel and collects the object that carries a
 * matching word. OnPointerUp filters the tap through TapIsBlocked, the collider's bounds and the
 * tutorial, then compares GetWord with the slots in order and hands a hit to Collect. Collect asks
 * GameController to accept the find and, for a tool, sets off what the tool unlocks. When the
 * tapped object itself is not collected, the findable objects overlapping it are tried. The word
 * is cached, so a change of language has to go through SetLanguage.
 */
#include "game/episode/FindableObject.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRaycast.h"
#include "game/cutscenes/Cutscene.h"
#include "game/episode/CameraMovement.h"
#include "game/episode/ClueComponent.h"
#include "game/episode/GameController.h"
#include "game/episode/IMinigameOpener.h"
#include "game/episode/ToolComponent.h"
#include "game/flow/GamePreferences.h"
#include "game/flow/PrefKeys.h"
#include "game/flow/ProgressManager.h"
#include "game/flow/WordInfo.h"
#include "game/menus/DialogsController.h"
#include "game/tutorials/TutorialDialogsController.h"
#include "game/tutorials/TutorialManager.h"

namespace hog {

namespace {

// Upper limit passed to the overlap query, which bounds how many objects under the tapped one can
// be considered.
constexpr size_t MAX_OVERLAPS = 10;

}  // namespace

void FindableObject::Describe(stage::Schema<FindableObject>& s) {
    s.Field("_word", &FindableObject::_word);
    s.Field("_word_ru", &FindableObject::_word_ru);
    s.Field("_wordInfo", &FindableObject::_wordInfo);
    s.Field("_difficulty", &FindableObject::_difficulty);
    s.Field("_region", &FindableObject::_region);
    s.Field("_childs", &FindableObject::_childs);
    s.Field("_parent", &FindableObject::_parent);
    s.Field("_needToGone", &FindableObject::_needToGone);
    s.State("_currLangWord", &FindableObject::_currLangWord);
    s.State("_isClue", &FindableObject::_isClue);
    s.State("_isTool", &FindableObject::_isTool);
    s.State("isFounded", &FindableObject::isFounded);
}

void FindableObject::Configure(std::shared_ptr<WordInfo> wordInfo, int difficulty, PlacementRegion region,
                               stage::Object* parent) {
    _wordInfo = std::move(wordInfo);
    _difficulty = difficulty;
    _region = region;
    _parent = parent;
    // Emptying the cache makes the next GetWord read the word from the new data.
    _currLangWord.clear();
}

void FindableObject::Awake() {
    SetLanguage();
    _toolComponent = GetComponent<ToolComponent>();
    // Tool and clue flags are worked out once here; a component added later does not change them.
    _isTool = _toolComponent.Get() != nullptr;
    auto* clue = GetComponent<ClueComponent>();
    _isClue = clue && clue->IsClue();
}

void FindableObject::SetLanguage() {
    if (!_wordInfo) {
        stage::Log::Write("FINDABLE", "no word data on " + GetObject()->GetName());
        return;
    }
    std::string code = ProgressManager::GetLanguage();
    // The table holds upper-case codes, so "en" has to become "EN" to match. The lambda takes
    // unsigned char because toupper is undefined for negative char values.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    static constexpr std::pair<const char*, AvailableLanguages> LANGUAGES[] = {
        {"EN", AvailableLanguages::EN}, {"RU", AvailableLanguages::RU}, {"IT", AvailableLanguages::IT},
        {"DE", AvailableLanguages::DE}, {"PT", AvailableLanguages::PT}, {"ES", AvailableLanguages::ES},
        {"JA", AvailableLanguages::JA}, {"ZH", AvailableLanguages::ZH}, {"KO", AvailableLanguages::KO},
        {"FR", AvailableLanguages::FR}};
    for (const auto& [name, language] : LANGUAGES) {
        // A code that is not in the table matches no row and leaves the cached word as it was.
        if (code == name) _currLangWord = _wordInfo->GetWordForLanguage(language);
    }
}

std::string FindableObject::GetWord() {
    // An empty cache is filled on demand, for example after Configure has cleared it.
    if (_currLangWord.empty()) SetLanguage();
    return _currLangWord;
}

std::string FindableObject::GetEnglishWord() const {
    return _wordInfo ? _wordInfo->GetWordForLanguage(AvailableLanguages::EN) : std::string();
}

std::shared_ptr<stage::Sprite> FindableObject::GetToolSprite() const {
    ToolComponent* tool = _toolComponent.Get();
    return tool ? tool->GetToolImage() : nullptr;
}

bool FindableObject::IsDraggable() const {
    ToolComponent* tool = _toolComponent.Get();
    return tool && tool->IsDraggable();
}

stage::Object* FindableObject::GetDraggableToolObject() const {
    ToolComponent* tool = _toolComponent.Get();
    return tool ? tool->GetToolDraggableObject() : nullptr;
}

stage::Object* FindableObject::GetItemAfterTool() const {
    ToolComponent* tool = _toolComponent.Get();
    return tool ? tool->GetItemThatNeedToFindAfterTool() : nullptr;
}

bool FindableObject::IsPointerOverUIObject() { return stage::UiRaycast::IsPointerOverUIObject(); }

bool FindableObject::TapIsBlocked() const {
    GameController* game = GameController::Instance.Get();
    const CameraMovement* camera = CameraMovement::Instance.Get();
    const auto* dialogs = stage::World::FindObjectOfType<DialogsController>();
    // A lesson that does not allow touches and a running cutscene hold taps too.
    const auto* lesson = stage::World::FindObjectOfType<TutorialDialogsController>();
    return (camera && camera->GetIsUserUseZoom()) || isFounded || (dialogs && dialogs->GetThereIsAnOpenedDialog()) ||
           IsPointerOverUIObject() || (game && game->GetTimeIsUp()) ||
           (lesson && lesson->IsTutorialShown() && !lesson->AllowTouches()) || Cutscene::sIsCutsceneStarted;
}

// Static because the object collected may be an overlapped one and not the one that was tapped.
// Returns false without a GameController.
bool FindableObject::Collect(int slot, FindableObject& object) {
    GameController* game = GameController::Instance.Get();
    if (!game) return false;
    // The controller may refuse, as it does for a locked slot. The flag then stays false, and the
    // object can be tapped again later.
    object.isFounded = game->WordFounded(slot, object.GetObject());
    if (object.isFounded && object._isTool) {
        if (ToolComponent* tool = object._toolComponent.Get()) {
            tool->ActivateObjectAfterToolWord();
            // A draggable tool opens nothing here: it still has to be dragged from the tool panel
            // to its target.
            if (!tool->IsDraggable()) {
                if (auto* opener = object.GetComponent<IMinigameOpener>()) opener->OpenMinigame();
            }
        }
    }
    return object.isFounded;
}

void FindableObject::OnPointerUp(const stage::Pointer& pointer) {
    if (TapIsBlocked()) {
        stage::Log::Write("FINDABLE", "tap on " + GetObject()->GetName() + " ignored");
        return;
    }
    auto* collider = GetComponent<stage::Collider2D>();
    const stage::Camera* camera = stage::Camera::Main();
    if (!collider || !camera) return;
    const stage::Bounds bounds = collider->GetBounds();
    // ScreenToWorld needs the distance from the camera to the collider's plane: with the camera at
    // z -10 and the collider at z 0 the depth is 10.
    const float depth = bounds.Center().z - camera->GetTransform().GetPosition().z;
    stage::Vec3 world = camera->ScreenToWorld({pointer.position.x, pointer.position.y, depth});
    // Pinned to the collider's own z, so that the bounds test depends on x and y and not on
    // rounding in the conversion.
    world.z = bounds.Center().z;
    if (!bounds.Contains(world)) return;
    // The guided words take only the guided object; the magnifier lesson only its button.
    if (const TutorialManager* tutorial = stage::World::FindObjectOfType<TutorialManager>()) {
        if ((tutorial->NeedToBlockOtherObjectsClick() && GetWord() != tutorial->GetCurrWord()) ||
            tutorial->NeedToAcceptOnlyHintButton()) {
            stage::Log::Write("FINDABLE", "tap on " + GetObject()->GetName() + " waits for the tutorial");
            return;
        }
    }

    // Queried before anything is collected, because collecting switches colliders off.
    const std::vector<stage::Collider2D*> overlaps = stage::Physics2D::OverlapCollider(*collider, MAX_OVERLAPS);
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    // A copy of the slot texts with one entry per slot, so an index here is also the slot number
    // that Collect expects.
    const std::vector<std::string> panel = game->GetWords();
    const int chapter = game->GetChapterNumber();
    for (size_t slot = 0; slot < panel.size(); ++slot) {
        if (_isClue) {
            // Recorded under the shown word and under the English word the episode data names.
            auto& store = GamePreferences::Store();
            store.SetString(PrefKeys::ClueFound(_currLangWord, chapter), "");
            store.SetString(PrefKeys::ClueFound(GetEnglishWord(), chapter), "");
        }
        // An emptied slot asks for nothing.
        if (panel[slot].empty() || GetWord() != panel[slot]) continue;
        Collect(int(slot), *this);
        break;
    }
    // Also reached with a match that the controller refused; the objects underneath are then tried
    // as well.
    if (isFounded) return;
    // Not asked for: the tap reaches the findable objects under this one, one per panel word.
    for (size_t slot = 0; slot < panel.size(); ++slot) {
        if (panel[slot].empty()) continue;
        for (stage::Collider2D* other : overlaps) {
            if (!other) continue;
            auto* findable = other->GetObject()->GetComponent<FindableObject>();
            if (!findable || findable == this) continue;
            if (findable->GetWord() != panel[slot]) continue;
            Collect(int(slot), *findable);
            // Leaves the inner loop only, so one tap may collect several objects, say one for slot
            // 0 and another for slot 2.
            break;
        }
    }
}

ToolComponent* FindableObject::GetToolComponent() const { return _toolComponent.Get(); }

}  // namespace hog

STAGE_REGISTER_ENUM(hog::PlacementRegion, "PlacementRegion",
                    {{"REGION_A", hog::PlacementRegion::REGION_A},
                     {"REGION_B", hog::PlacementRegion::REGION_B},
                     {"REGION_C", hog::PlacementRegion::REGION_C},
                     {"REGION_D", hog::PlacementRegion::REGION_D},
                     {"REGION_E", hog::PlacementRegion::REGION_E},
                     {"REGION_F", hog::PlacementRegion::REGION_F}})
STAGE_REGISTER_TYPE(hog::FindableObject, "FindableObject")
