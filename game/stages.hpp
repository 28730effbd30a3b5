#pragma once
// One descriptor per stage: all of a stage that lies outside its folder, read by the registry, the card,
// the play-scene frame and the win popup. The table (stages.cpp) holds kStageCount rows, the count the
// saves and the service hold (docs/DESIGN.md says what a stage takes).
#include <memory>
#include <vector>

#include "game/introDemo.hpp"
#include "game/stageFacts.hpp"

namespace pf {
class Scene;
}

namespace game {

// The stage picture in the card's frame: one picture, a pair the demonstration swaps, or the dog and
// the horn.
enum class CardPictures { One, Pair, Dog };

// Where the card's finger stands: y from the content centre, or fixed.
struct CardFinger {
  float x = 205, y = -80;
  bool fromCentre = true;
};

// What a login from the win popup posts besides the achievement: nothing, the feed story, or the invite
// dialog.
enum class SocialRule { None, FeedStory, InviteDialog };

struct StageDescriptor {
  StageFacts facts{};
  CardPictures pictures = CardPictures::One;
  CardFinger finger{};
  introDemo::Demo demo{};
  SocialRule social = SocialRule::None;
  std::shared_ptr<pf::Scene> (*makeHome)() = nullptr;  // "StageN.StageNHome"
};

// Stages 1 to kStageCount, in order.
const std::vector<StageDescriptor>& stageTable();
// Stage 1 to kStageCount; any other number gives stage 1's row.
const StageDescriptor& stageDescriptor(int stage);

}  // namespace game
