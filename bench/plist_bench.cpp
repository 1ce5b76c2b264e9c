// Reading property lists shaped like the localisation file (one array of texts per key) as
// the number of keys grows. A read must grow in step with the keys: ten times the keys, about
// ten times the time, so that 100 000 keys read in a fraction of a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/io/Plist.h"

namespace {

std::string localisationShaped(int keys) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int i = 0; i < keys; ++i) {
        xml += "<key>Text number " + std::to_string(i) + "</key><array>";
        for (int lang = 0; lang < 3; ++lang) xml += "<string>t" + std::to_string(i) + "-" + std::to_string(lang) + "</string>";
        xml += "</array>";
    }
    return xml + "</dict></plist>\n";
}

void BM_ReadDictionary(benchmark::State& state) {
    const std::string xml = localisationShaped(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        eng::PlistValue v = eng::Plist::parseString(xml, "bench");
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDictionary)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindInDictionary(benchmark::State& state) {
    const eng::PlistValue v = eng::Plist::parseString(localisationShaped(static_cast<int>(state.range(0))), "bench");
    const std::string key = "Text number " + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(v.find(key));
}
BENCHMARK(BM_FindInDictionary)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
