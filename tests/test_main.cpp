// Entry of the test binary: the resource folder defaults to the build's generated assets, and the
// user's data folder is one of this process's own, so that no test reads or writes the saves of the
// player running the tests (a test that needs another sets it itself).
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

int main(int argc, char** argv) {
#ifdef MIRALUNE_DEFAULT_ASSETS
    pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
#endif
    std::error_code ec;
    std::string data = (std::filesystem::temp_directory_path(ec) / "miralune-tests-XXXXXX").string();
    const pid_t owner = ::getpid();
    const bool own = ::mkdtemp(data.data()) != nullptr;
    if (own) {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::unsetenv("MIRALUNE_DOCUMENTS");
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (own && ::getpid() == owner) std::filesystem::remove_all(data, ec);
    return result;
}
