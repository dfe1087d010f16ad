#pragma once
#include "engine/core/Component.h"

namespace stage {

class Object;
template <class T>
class Schema;

// Fades and gates a whole branch of an interface: its alpha multiplies every graphic below it,
// `interactable` off disables the controls below it, `blocksRaycasts` off lets the pointer pass
// through them (whatever the alpha: a fully transparent group that blocks still counts as under
// the pointer). A group that ignores parent groups starts the chain afresh.
class CanvasGroup : public Component {
public:
    static void Describe(Schema<CanvasGroup>& s);

    float GetAlpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool GetBlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool GetIgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // What the enabled groups on this object and above it allow.
    static float AlphaAt(const Object* object);
    static bool InteractableAt(const Object* object);
    static bool BlocksRaycastsAt(const Object* object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace stage
