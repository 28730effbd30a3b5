#pragma once
// The older leaderboard browser: eighteen stage pages to page through, without the companion page and
// the arrows; its pages stand 132 units further left and 130 higher, names are whole and each entry
// brings its own medal. No screen opens it; the caller places its group.
#include <memory>

#include "game/Home/popupRank.hpp"

namespace game::popup::popupRank {

std::shared_ptr<Home::popupRank::Browser> make();

}  // namespace game::popup::popupRank
