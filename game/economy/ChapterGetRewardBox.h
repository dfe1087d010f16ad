#pragma once
#include "game/economy/RewardBox.h"

namespace hog {

// The chapter gift on the packages screen, shown after a chapter's last episode: it gives the
// next of the chapter bundles, once per chapter of each package.
class ChapterGetRewardBox : public RewardBox {
public:
    static void Describe(stage::Schema<ChapterGetRewardBox>& s);

protected:
    std::shared_ptr<RewardBundle> InitRewardBundle() override;
    std::string RewardId() const override;
};

}  // namespace hog
