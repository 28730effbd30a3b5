// miralune-monkey: runs the monkey over seeds, one after another in this process.
//   miralune-monkey [--seeds FIRST-LAST | --seed N] [--actions N] [--verbose]
// Exit status 0 when every seed held; the failing seeds' replay lines are printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "tools/monkey/Monkey.hpp"

int main(int argc, char** argv) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  unsigned long long first = 1, last = 1;
  monkey::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--seed" && next) {
      first = last = std::strtoull(next, nullptr, 10);
      ++i;
    } else if (a == "--seeds" && next) {
      const char* dash = std::strchr(next, '-');
      first = std::strtoull(next, nullptr, 10);
      last = dash ? std::strtoull(dash + 1, nullptr, 10) : first;
      ++i;
    } else if (a == "--actions" && next) {
      options.actions = std::atoi(next);
      ++i;
    } else if (a == "--verbose") {
      options.verbose = true;
    } else {
      std::fprintf(stderr, "usage: %s [--seeds FIRST-LAST | --seed N] [--actions N] [--verbose]\n", argv[0]);
      return 2;
    }
  }
  std::vector<unsigned long long> failed;
  for (unsigned long long seed = first; seed <= last; ++seed) {
    options.seed = seed;
    const monkey::Result r = monkey::run(options);
    std::printf("seed %llu: %s\n", seed, monkey::describe(r).c_str());
    std::fflush(stdout);
    if (!r.ok) failed.push_back(seed);
  }
  for (auto seed : failed)
    std::printf("replay: %s --seed %llu --actions %d --verbose\n", argv[0], seed, options.actions);
  return failed.empty() ? 0 : 1;
}
