/*
 * Shows one reward at a time as a tab that grows from nothing to full size. ActivateRewardTab
 * turns the reward type into a text and a tab through TextOf and TabOf, then leaves the growth to
 * the GrowTab routine, which advances once per frame. Tabs stay visible until HideAllTabs switches
 * them off.
 */
#include "game/economy/GiftBoxRewardPanel.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/sound/SFXForPackagesScreen.h"
#include "game/sound/SFXMetaGameSounds.h"

namespace hog {

void GiftBoxRewardPanel::Describe(stage::Schema<GiftBoxRewardPanel>& s) {
    s.Field("_coinsTab", &GiftBoxRewardPanel::_coinsTab);
    s.Field("_coinsIcon", &GiftBoxRewardPanel::_coinsIcon);
    s.Field("_coinsText", &GiftBoxRewardPanel::_coinsText);
    s.Field("_magnifierTab", &GiftBoxRewardPanel::_magnifierTab);
    s.Field("_magnifierIcon", &GiftBoxRewardPanel::_magnifierIcon);
    s.Field("_magnifierText", &GiftBoxRewardPanel::_magnifierText);
    s.Field("_timeTab", &GiftBoxRewardPanel::_timeTab);
    s.Field("_timeIcon", &GiftBoxRewardPanel::_timeIcon);
    s.Field("_timeText", &GiftBoxRewardPanel::_timeText);
    s.Field("_energyTab", &GiftBoxRewardPanel::_energyTab);
    s.Field("_energyIcon", &GiftBoxRewardPanel::_energyIcon);
    s.Field("_energyText", &GiftBoxRewardPanel::_energyText);
    s.Method("HideAllTabs", &GiftBoxRewardPanel::HideAllTabs);
    s.Method("OnRewardAnimationEnd", &GiftBoxRewardPanel::OnRewardAnimationEnd);
}

// A type outside the four cases gives null, the same result as a tab that was not assigned, so
// callers need a single null check.
stage::Object* GiftBoxRewardPanel::TabOf(RewardItemType type) const {
    switch (type) {
        case RewardItemType::COIN: return _coinsTab.Get();
        case RewardItemType::LUPE_HINT: return _magnifierTab.Get();
        case RewardItemType::TIME_HINT: return _timeTab.Get();
        case RewardItemType::ENERGY: return _energyTab.Get();
    }
    return nullptr;
}

stage::Text* GiftBoxRewardPanel::TextOf(RewardItemType type) const {
    switch (type) {
        case RewardItemType::COIN: return _coinsText.Get();
        case RewardItemType::LUPE_HINT: return _magnifierText.Get();
        case RewardItemType::TIME_HINT: return _timeText.Get();
        case RewardItemType::ENERGY: return _energyText.Get();
    }
    return nullptr;
}

void GiftBoxRewardPanel::HideAllTabs() {
    for (stage::Object* tab : {_coinsTab.Get(), _magnifierTab.Get(), _timeTab.Get(), _energyTab.Get()}) {
        if (tab) tab->SetActive(false);
    }
}

void GiftBoxRewardPanel::ActivateRewardTab(RewardItemType type, int amount) {
    // The packages screen's effects when it has them, else the meta game's.
    if (auto* sounds = stage::World::FindObjectOfType<SFXForPackagesScreen>()) {
        sounds->PlayRewardItemSound();
    } else if (auto* meta = stage::World::FindObjectOfType<SFXMetaGameSounds>()) {
        meta->PlayRewardItemSound();
    }
    if (stage::Text* text = TextOf(type)) text->SetText("+" + stage::NumberFormat::ToDecimal(amount));
    stage::Object* tab = TabOf(type);
    if (!tab) return;
    // The scale is zeroed before activation so the tab does not flash at its previous size before
    // the routine's first step.
    tab->GetTransform().SetLocalScale(0.f);
    tab->SetActive(true);
    // On an inactive panel the tab just stays at scale zero, and OnEnable hides it when the panel
    // is next shown.
    if (GetObject()->IsActiveInHierarchy()) StartRoutine(GrowTab(stage::Ref<stage::Object>(tab)));
}

stage::Routine GiftBoxRewardPanel::GrowTab(stage::Ref<stage::Object> tab) {
    for (float elapsed = 0; elapsed < TAB_GROW_SECONDS; elapsed += stage::Time::DeltaTime()) {
        // The handle is resolved again each frame because the tab may be destroyed while the
        // routine waits.
        stage::Object* t = tab.Get();
        if (!t) co_return;
        // After 0.125 of the 0.5 seconds the scale is 0.25.
        t->GetTransform().SetLocalScale(std::clamp(elapsed / TAB_GROW_SECONDS, 0.f, 1.f));
        co_await stage::NextFrame();
    }
    // The loop ends before a step at full size is drawn, so the exact final scale is set here.
    if (stage::Object* t = tab.Get()) t->GetTransform().SetLocalScale(1.f);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::GiftBoxRewardPanel, "GiftBoxRewardPanel")
