#pragma once
// Fuzz targets: each takes any bytes and must neither crash nor trip a sanitizer. libFuzzer drives
// them where clang is present (fuzz_main.cpp); the tests replay their corpora (tools/fuzz/corpus).
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The save-file reader: the bytes as a save file's content and as its decoded JSON text, read as each
// of the three records.
int saveFile(const uint8_t* data, size_t size);
// The readers of the service's answers, for every method the game reads.
int answers(const uint8_t* data, size_t size);
// The signed payload decoder.
int payload(const uint8_t* data, size_t size);
// The local service's handling of one request as it arrives on a connection.
int serviceRequest(const uint8_t* data, size_t size);

// Ends what the targets keep between inputs (for a test process that goes on to other tests).
void tearDown();

}  // namespace fuzz
