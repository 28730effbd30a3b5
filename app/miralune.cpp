// The miralune program: the game in a desktop window.
#include "game/start.hpp"
#include "platform/desktop.hpp"
#include "platform/files.hpp"
#include "platform/memory.hpp"

int main(int argc, char** argv) {
  pf::memory::returnLargeBlocks();
  // $MIRALUNE_ASSETS, when set, still wins over the build's own asset folder.
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  pf::desktop::Options options;
  options.argc = argc;
  options.argv = argv;
  return pf::desktop::run(options, [] { game::start(); });
}
