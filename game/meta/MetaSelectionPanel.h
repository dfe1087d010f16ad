#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class Sprite;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class SelectionTaskCompletion;

// The version chooser of selection tasks: one cell per version with its icon; tapping a cell
// shows that version in the location at once, and the last one shown is the one kept.
class MetaSelectionPanel : public stage::Component {
public:
    static void Describe(stage::Schema<MetaSelectionPanel>& s);
    static constexpr float SELECTED_SCALE = 1.23f;

    void SetSprites(const std::vector<std::shared_ptr<stage::Sprite>>& sprites);
    void SetSelectedCell(int index);
    void SelectCell(int index);
    void OkButtonClicked();
    // The buttons' second handler: the panel leaves the screen.
    void Hide();
    void SetOnCompleteListener(SelectionTaskCompletion* task);
    int GetSelectedIndex() const { return _selectedIndex; }

protected:
    void OnEnable() override;

private:
    // Configuration
    std::vector<stage::Ref<stage::Object>> _versions;
    std::vector<stage::Ref<stage::Object>> _icons;
    stage::AssetRef<stage::Sprite> _activeVersionBg;
    stage::AssetRef<stage::Sprite> _inactiveVersionBg;
    stage::Ref<stage::Object> _okButton;
    stage::Ref<stage::Object> _cancelButton;

    // Run-time state
    int _selectedIndex = 0;
    stage::Ref<SelectionTaskCompletion> _selectItemCallback;
};

}  // namespace hog
