/*
 * Activates the linked minigame root and then tells the episode that the tool's word is available;
 * without a linked root it only logs.
 */
#include "game/minigames/MinigameOpenItem.h"

#include "engine/assets/Schema.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/episode/GameController.h"

namespace hog {

void MinigameOpenItem::Describe(stage::Schema<MinigameOpenItem>& s) {
    s.Field("openMinigame", &MinigameOpenItem::openMinigame);
    s.Method("OpenMinigame", &MinigameOpenItem::OpenMinigame);
}

void MinigameOpenItem::OpenMinigame() {
    stage::Object* root = openMinigame.Get();
    if (!root) {
        stage::Log::Write("MINIGAME", GetObject()->GetName() + " names no minigame to open");
        return;
    }
    // The minigame is open already: leaving here keeps a repeated call from telling the episode
    // again.
    if (root->IsActiveSelf()) return;
    stage::Log::Write("MINIGAME", "opening " + root->GetName());
    root->SetActive(true);
    if (GameController* game = GameController::Instance.Get()) game->ToolWordIsAvailable();
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::MinigameOpenItem, "MinigameOpenItem")
