// Every fuzz target's corpus, replayed through the target as an ordinary test.
#include "tools/fuzz/targets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>


TEST(FuzzCorpus, EveryTargetTakesItsCorpus) {
  struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
  };
  const Target targets[] = {{"saveFile", fuzz::saveFile},
                            {"answers", fuzz::answers},
                            {"payload", fuzz::payload},
                            {"serviceRequest", fuzz::serviceRequest}};
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    // A missing corpus folder makes the iterator throw, which fails the test.
    const std::filesystem::path dir = std::filesystem::path(MIRALUNE_FUZZ_CORPUS) / t.name;
    int inputs = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Fuzz targets return 0 for input they have handled. The bytes are read in binary mode, and
      // an empty file is passed on with size 0.
      EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << e.path();
      ++inputs;
    }
    // An empty folder would otherwise let a target pass without having run.
    EXPECT_GT(inputs, 0);
  }
  // Called once, after the last target has finished.
  fuzz::tearDown();
}
