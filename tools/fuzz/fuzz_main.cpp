// libFuzzer's entry for one target, chosen at build time (FUZZ_TARGET).
#include "tools/fuzz/targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FUZZ_TARGET(data, size); }
