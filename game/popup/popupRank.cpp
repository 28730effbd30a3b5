/*
 * Builds the home screen's leaderboard browser in its older form.
 */
#include "game/popup/popupRank.hpp"

namespace game::popup::popupRank {

std::shared_ptr<Home::popupRank::Browser> make() { return Home::popupRank::build(Home::popupRank::Form::Older); }

}  // namespace game::popup::popupRank
