/*
 * Holds the app-wide path and flag tables, which reset rebuilds from their defaults.
 */
#include "game/global.hpp"

#include "platform/files.hpp"

namespace game::global {

Path path;
Var var;

void reset() {
  path = Path{};
  path.assetUpdate = pf::files::documentsDir();
  var = Var{};
}

}  // namespace game::global
