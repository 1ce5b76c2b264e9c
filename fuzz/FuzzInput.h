#pragma once
// What every fuzz target shares: quiet logs, a fresh log state per input, the engine set up
// once for the targets that draw, and inputs made of several parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Layer;
}

namespace fuzzinput {

// Called first for every input: log lines go nowhere (a fuzzer runs millions of inputs; set
// PW_FUZZ_LOG to see them) and what an earlier input logged once or missed does not change how
// this one runs.
void beginInput();

// The engine without a game, launched on first use and kept for the whole process, with a
// plain scene running; the layer is emptied for every input.
eng::Layer& engineLayer();

// Splits at every line that holds exactly `marker`: the first part comes before the first
// marker line. Missing parts read as empty.
std::vector<std::string> splitParts(std::string_view input, std::string_view marker);

// Fails loudly: a broken promise of the code under test, for the fuzzer to keep.
[[noreturn]] void broken(const std::string& what);

}  // namespace fuzzinput

// The entry every target defines: libFuzzer calls it, and so does the replay program that runs
// the kept inputs as ordinary tests.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
