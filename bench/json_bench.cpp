// Reading hostile answers on the frame thread: a text nested far past the depth bound and a long
// top list, each as large as the network lets an answer be.
#include "platform/json.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseDeepNesting4MB(benchmark::State& state) {
    const std::string text(pf::json::kMaxBytes / 2, '[');
    const std::string closed = text + std::string(text.size(), ']');
    for (auto _ : state) benchmark::DoNotOptimize(pf::json::parse(closed));
}
BENCHMARK(BM_ParseDeepNesting4MB)->Unit(benchmark::kMillisecond);

void BM_ParseLongTopList(benchmark::State& state) {
    std::string text = "[{\"StateId\":1,\"Lst\":[";
    while (text.size() < pf::json::kMaxBytes - 100) text += "{\"UserName\":\"abcdefgh\",\"Point\":123,\"Star\":3},";
    text.back() = ']';
    text += "}]";
    for (auto _ : state) benchmark::DoNotOptimize(pf::json::parse(text));
}
BENCHMARK(BM_ParseLongTopList)->Unit(benchmark::kMillisecond);

}  // namespace
