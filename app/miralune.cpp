// The miralune program: the game in a desktop window.
#include "game/global1.hpp"
#include "game/start.hpp"
#include "platform/desktop.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/memory.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: miralune [--game-port N] [--from-notification[=TEXT]]\n"
    "Opens the game in a 360 x 640 window (Escape is the back key).\n"
    "  --game-port N               the game service's port (default 2400), for a local service on another one\n"
    "  --from-notification[=TEXT]  start as if from a tap on the reminder notification\n"
    "  --help, --version\n"
    "The pictures, sounds and settings.json come from the build's asset folder, or MIRALUNE_ASSETS. The\n"
    "service's host and the maker's service's root are the settings ip and zethBank (MIRALUNE_IP,\n"
    "MIRALUNE_ZETHBANK); saves go to $XDG_DATA_HOME/miralune (~/.local/share/miralune).\n";

int badUsage(const std::string& why) {
  std::fprintf(stderr, "miralune: %s\n%s", why.c_str(), kUsage);
  return 2;
}

bool parsePort(const char* text, std::string* port) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || v < 1 || v > 65535) return false;
  *port = std::to_string(v);
  return true;
}

// Why the resource folder cannot serve the game, or nothing: without it every picture would be a
// placeholder and every request unsigned.
std::optional<std::string> resourceFault() {
  namespace fs = std::filesystem;
  const std::string dir = pf::files::resourceDir();
  const char* env = std::getenv("MIRALUNE_ASSETS");
  const bool fromEnv = env != nullptr && *env != '\0';
  std::error_code ec;
  const fs::file_status folder = fs::status(dir, ec);
  std::string fault;
  if (!fs::exists(folder)) fault = "does not exist";
  else if (!fs::is_directory(folder)) fault = "is not a folder";
  else if (!fs::is_regular_file(fs::status(fs::path(dir) / "settings.json", ec))) fault = "holds no settings.json";
  else return std::nullopt;
  return "resource folder " + dir + (fromEnv ? " (MIRALUNE_ASSETS) " : " ") + fault +
         ": it should hold the game's pictures, sounds and settings.json" +
         (fromEnv ? ", as the build's " MIRALUNE_DEFAULT_ASSETS " does" : ", which the build makes (or set MIRALUNE_ASSETS)");
}

}  // namespace

int main(int argc, char** argv) {
  pf::memory::returnLargeBlocks();
  // Our own flags are taken out; the rest are the launch arguments.
  std::vector<const char*> launch{argc > 0 ? argv[0] : "miralune"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("miralune %s\n", MIRALUNE_VERSION);
      return 0;
    }
    if (arg == "--game-port") {
      std::string port;
      if (i + 1 >= argc) return badUsage("--game-port needs a value");
      if (!parsePort(argv[++i], &port)) {
        return badUsage("--game-port takes a port from 1 to 65535, not \"" + pf::escapeControls(argv[i]) + "\"");
      }
      game::setPortOverride(port);
    } else if (arg == "--from-notification" || arg.starts_with("--from-notification=") || !arg.starts_with("-")) {
      launch.push_back(argv[i]);
    } else {
      return badUsage("unknown argument \"" + pf::escapeControls(arg) + "\"");
    }
  }
  // $MIRALUNE_ASSETS, when set, still wins over the build's own asset folder.
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  if (const auto fault = resourceFault()) {
    pf::log(*fault);
    return 1;
  }
  pf::desktop::Options options;
  options.argc = static_cast<int>(launch.size());
  options.argv = launch.data();
  return pf::desktop::run(options, [] { game::start(); });
}
