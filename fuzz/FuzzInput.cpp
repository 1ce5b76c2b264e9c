#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"

namespace fuzzinput {

void beginInput() {
    // PW_FUZZ_LOG=1 keeps the lines, to see what a kept input does.
    static const bool keepLines = std::getenv("PW_FUZZ_LOG") != nullptr;
    if (!keepLines) eng::log::setSink([](eng::LogLevel, const std::string&) {});
    eng::log::resetOnce();
    eng::log::clearMissingAssets();
}

eng::Layer& engineLayer() {
    // Kept until exit on purpose: the engine is a process-wide singleton and building it per
    // input would cost more than the input itself.
    static eng::Harness* harness = nullptr;
    static eng::Layer* layer = nullptr;
    if (!harness) {
        harness = new eng::Harness(eng::HarnessOptions{});
        if (!harness->launch()) broken("the engine did not launch");
        layer = harness->runPlainScene();
        harness->frame();
    }
    layer->removeAllChildren();
    eng::Director::get().textureCache().removeAll();
    return *layer;
}

std::vector<std::string> splitParts(std::string_view input, std::string_view marker) {
    std::vector<std::string> parts(1);
    size_t at = 0;
    while (at <= input.size()) {
        size_t end = input.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) end = input.size();
        std::string_view line = input.substr(at, end - at);
        if (line == marker) parts.emplace_back();
        else {
            parts.back().append(line);
            if (!last) parts.back() += '\n';
        }
        if (last) break;
        at = end + 1;
    }
    return parts;
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzzinput
