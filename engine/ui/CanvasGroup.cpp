/*
 * Folds the settings of an object's canvas groups into one answer: each query walks from the
 * object to the root through ForEachGroup, nearest object first, and combines one setting of the
 * enabled groups. Nothing is cached, so a changed setting counts at the next query. A null object,
 * or a chain without enabled groups, gives alpha 1 and true for both flags.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"

namespace stage {

void CanvasGroup::Describe(Schema<CanvasGroup>& s) {
    s.Field("alpha", &CanvasGroup::_alpha);
    s.Field("interactable", &CanvasGroup::_interactable);
    s.Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    s.Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

namespace {

// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const Object* object, Visit visit) {
    for (const Object* o = object; o; o = o->GetParent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // Skipped before its ignore flag is read, so a disabled group cannot end the walk.
            if (!g->IsEnabled()) continue;
            visit(*g);
            // Ends the whole walk, including groups that come later on this same object.
            if (g->GetIgnoreParentGroups()) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const Object* object) {
    float alpha = 1;
    // The field is registered by member pointer, past SetAlpha, hence the second clamp. Two groups
    // at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= Mathf::Clamp01(g._alpha); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Object* object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g._interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Object* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g._blocksRaycasts; });
    return blocks;
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::CanvasGroup, "CanvasGroup")
