/*
 * Runs the version chooser for one selection task at a time. The task is attached with
 * SetOnCompleteListener, the icons come through SetSprites, and each accepted SelectCell redraws
 * the cells and passes the choice to the task at once. OkButtonClicked therefore only announces
 * the closing and logs the choice; it does not take the panel off the screen, which is left to
 * Hide.
 */
#include "game/meta/MetaSelectionPanel.h"

#include "engine/assets/Schema.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventsLogger.h"
#include "game/meta/MetaGameController.h"
#include "game/meta/SelectionTaskCompletion.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void MetaSelectionPanel::Describe(stage::Schema<MetaSelectionPanel>& s) {
    s.Field("_versions", &MetaSelectionPanel::_versions);
    s.Field("_icons", &MetaSelectionPanel::_icons);
    s.Field("_activeVersionBg", &MetaSelectionPanel::_activeVersionBg);
    s.Field("_inactiveVersionBg", &MetaSelectionPanel::_inactiveVersionBg);
    s.Field("_okButton", &MetaSelectionPanel::_okButton);
    s.Field("_cancelButton", &MetaSelectionPanel::_cancelButton);
    s.State("_selectedIndex", &MetaSelectionPanel::_selectedIndex);
    s.Method("SelectCell", &MetaSelectionPanel::SelectCell);
    s.Method("OkButtonClicked", &MetaSelectionPanel::OkButtonClicked);
    s.Method("Hide", &MetaSelectionPanel::Hide);
}

void MetaSelectionPanel::OnEnable() {
    // Until a task is attached, enabling the panel neither plays the selection sound nor redraws
    // the cells.
    if (_selectItemCallback) SelectCell(_selectedIndex);
}

void MetaSelectionPanel::SetSprites(const std::vector<std::shared_ptr<stage::Sprite>>& sprites) {
    // Icons beyond the sprites (or sprites beyond the icons) are left as they are.
    for (size_t i = 0; i < _icons.size() && i < sprites.size(); ++i) {
        stage::Object* icon = _icons[i].Get();
        stage::UiImage* image = icon ? icon->GetComponent<stage::UiImage>() : nullptr;
        if (image) image->SetSprite(sprites[i]);
    }
}

void MetaSelectionPanel::SetSelectedCell(int index) {
    _selectedIndex = index;
    SelectCell(index);
}

void MetaSelectionPanel::SelectCell(int index) {
    // With no cells configured there is no upper bound to test, so any index from 0 up is still
    // passed to the task.
    if (index < 0 || (!_versions.empty() && size_t(index) >= _versions.size())) return;
    _selectedIndex = index;
    if (SFXMetaGameSounds* sounds = SFXMetaGameSounds::Instance.Get()) sounds->PlaySelectItemSound();
    for (size_t i = 0; i < _versions.size(); ++i) {
        stage::Object* cell = _versions[i].Get();
        if (!cell) continue;
        // Every cell is redrawn, not just the chosen one, so that the previous choice returns to
        // its plain background and size.
        const bool chosen = int(i) == index;
        if (stage::UiImage* image = cell->GetComponent<stage::UiImage>()) {
            image->SetSprite(chosen ? _activeVersionBg.Get() : _inactiveVersionBg.Get());
        }
        cell->GetTransform().SetLocalScale(chosen ? SELECTED_SCALE : 1.0f);
    }
    // The task hears of repeated choices too, such as the one OnEnable makes.
    if (SelectionTaskCompletion* task = _selectItemCallback.Get()) task->UserChooseTheVersion(index, true);
}

void MetaSelectionPanel::OkButtonClicked() {
    // The index is not handed over here, because the task received it with the last accepted
    // SelectCell.
    if (SelectionTaskCompletion* task = _selectItemCallback.Get()) task->UserClosedSelectionPanel();
    if (MetaGameController* meta = MetaGameController::Instance.Get()) meta->SelectionPanelClosed();
    std::string spriteName;
    // The selection was checked against the cells, not the icons, which may be fewer; without an
    // icon the name stays empty.
    if (_selectedIndex >= 0 && size_t(_selectedIndex) < _icons.size()) {
        stage::Object* icon = _icons[size_t(_selectedIndex)].Get();
        const stage::UiImage* image = icon ? icon->GetComponent<stage::UiImage>() : nullptr;
        if (image && image->GetSprite()) spriteName = image->GetSprite()->GetName();
    }
    const MetaGameController* meta = MetaGameController::Instance.Get();
    // Location 2 with a sprite named "lamp" logs "2_lamp"; without a controller the location is
    // given as 1.
    EventsLogger::LogEvent("meta_item_selected", "version",
                           std::to_string(meta ? meta->GetLocationIndex() : 1) + "_" + spriteName);
}

void MetaSelectionPanel::Hide() { GetObject()->SetActive(false); }

void MetaSelectionPanel::SetOnCompleteListener(SelectionTaskCompletion* task) { _selectItemCallback = task; }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MetaSelectionPanel, "MetaSelectionPanel")
