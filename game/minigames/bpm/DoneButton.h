#pragma once
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace stage {
class SpriteRenderer;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The button under the blood pressure paper list: greyed out until one value of each kind is
// ticked, then a press runs what the content wired to it (the list's result check).
class DoneButton : public stage::Component {
public:
    static void Describe(stage::Schema<DoneButton>& s);

    bool CanClick() const { return _canClick; }
    void SetCanClick(bool canClick);

protected:
    void Awake() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::SpriteRenderer> _buttonSpriteRenderer;
    stage::AssetRef<stage::Sprite> _defaultSprite;
    stage::AssetRef<stage::Sprite> _disabledButtonSprite;
    std::vector<stage::Binding> OnButtonClicked;

    // Run-time state
    bool _canClick = false;
};

}  // namespace hog
