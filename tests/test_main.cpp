// Entry of the test binary: the resource folder defaults to the build's generated assets.
#include "platform/files.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef MIRALUNE_DEFAULT_ASSETS
    pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
