// Reading property lists shaped like the localisation file (one array of texts per key): one
// dictionary of 100 000 keys against ten of 10 000, the same keys and bytes in all. A reader
// that grows in step with its keys gives a ratio near 1 (a little over, as the larger one
// outgrows the caches); one that searches every key on each insert gives 10 to 20.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/io/Plist.h"

namespace {

std::string localisationShaped(int keys, int first = 0) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int i = first; i < first + keys; ++i) {
        xml += "<key>Text number " + std::to_string(i) + "</key><array>";
        for (int lang = 0; lang < 3; ++lang) xml += "<string>t" + std::to_string(i) + "-" + std::to_string(lang) + "</string>";
        xml += "</array>";
    }
    return xml + "</dict></plist>\n";
}

constexpr int kKeys = 100000;
constexpr int kParts = 10;

void BM_ReadOneDictionary(benchmark::State& state) {
    const std::string xml = localisationShaped(kKeys);
    for (auto _ : state) {
        eng::PlistValue v = eng::Plist::parseString(xml, "bench");
        if (v.asDict().size() != static_cast<size_t>(kKeys)) state.SkipWithError("keys lost");
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ReadOneDictionary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadTenSmallerDictionaries(benchmark::State& state) {
    std::vector<std::string> parts;
    for (int p = 0; p < kParts; ++p) parts.push_back(localisationShaped(kKeys / kParts, p * (kKeys / kParts)));
    for (auto _ : state) {
        for (const std::string& xml : parts) {
            eng::PlistValue v = eng::Plist::parseString(xml, "bench");
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ReadTenSmallerDictionaries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A lookup costs the same in a dictionary of 10 keys and one of 100 000.
void BM_FindInDictionary(benchmark::State& state) {
    const eng::PlistValue v = eng::Plist::parseString(localisationShaped(static_cast<int>(state.range(0))), "bench");
    const std::string key = "Text number " + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(v.find(key));
}
BENCHMARK(BM_FindInDictionary)->Arg(10)->Arg(1000)->Arg(kKeys);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "100 000 keys vs 10 x 10 000", "BM_ReadOneDictionary", "BM_ReadTenSmallerDictionaries", 2.0);
    bench::printRatio(reporter, "find in 100 000 vs in 10", "BM_FindInDictionary/100000", "BM_FindInDictionary/10", 0);
    benchmark::Shutdown();
    return 0;
}
