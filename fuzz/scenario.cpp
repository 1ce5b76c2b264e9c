// Any bytes as a scenario file, run on the headless harness with the engine alone (no game,
// so no asset pack): every line is parsed and the ones that run play at most a few seconds in
// all. The runner answers with 0 or 1 and one message per failure, whatever the lines say.
#include <sstream>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"
#include "fuzz/FuzzInput.h"

namespace {

// Shots are left out: a scenario may write a picture to any path it names, and an input
// must not write files of its choosing.
std::string withoutShots(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        const bool shot = first != std::string::npos && line.compare(first, 4, "shot") == 0;
        out += shot ? std::string("#") : line;
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::beginInput();
    const std::string text = withoutShots(std::string(reinterpret_cast<const char*>(data), size));
    eng::HarnessOptions options;
    // Each input asks for windows and stores of its own; keep them affordable.
    eng::ScenarioRunner runner(options);
    runner.setFrameLimit(600);
    const int result = runner.runText(text, "fuzz.scn");
    if (result != 0 && result != 1) fuzzinput::broken("the runner answered " + std::to_string(result));
    if (result == 1 && runner.messages().empty()) fuzzinput::broken("a failed run said nothing");
    return 0;
}
