#include "start.hpp"

namespace game {

void start() {}

}  // namespace game
