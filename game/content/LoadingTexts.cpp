/*
 * Registers one language's three loading-screen strings under fixed names, and the class itself as
 * "LoadingTexts" with the type registry.
 */
#include "game/content/LoadingTexts.h"

#include "engine/assets/TypeRegistry.h"

namespace hog {

void LoadingTexts::Describe(stage::Schema<LoadingTexts>& s) {
    s.Field("wholeGameText", &LoadingTexts::wholeGameText);
    s.Field("gameplayText", &LoadingTexts::gameplayText);
    s.Field("downloadingText", &LoadingTexts::downloadingText);
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::LoadingTexts, "LoadingTexts")
