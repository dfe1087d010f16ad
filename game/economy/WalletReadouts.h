#pragma once
#include <string>

namespace stage {
class Text;
class UiImage;
}  // namespace stage

namespace hog {

// The wallet's figures as every panel shows them: energy as "now/max" with its bar, coins and
// stars as plain numbers. Each does nothing while the wallet or the label is missing.
std::string EnergyReadout(int energy, int maxEnergy);
void ShowEnergy(stage::Text* count, stage::UiImage* bar);
void ShowCoins(stage::Text* count);
void ShowStars(stage::Text* count);

}  // namespace hog
