#pragma once
// Result popups as empty groups that only mark the game ended: recording and uploading a result is not
// what the benchmarks measure.
#include <functional>
#include <memory>
#include <vector>

#include "game/playScene.hpp"
#include "platform/display.hpp"

namespace bench {

inline void endAtResultPopups(bool& ended) {
  auto& popups = game::playScene::popups();
  popups.win = [&ended](int, int, int, std::vector<int>, std::function<void()>) {
    ended = true;
    return std::make_shared<pf::Group>();
  };
  popups.fail = [&ended](int, int, std::function<void()>) {
    ended = true;
    return std::make_shared<pf::Group>();
  };
}

}  // namespace bench
