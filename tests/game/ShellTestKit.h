#pragma once
// Helpers shared by the shell and frame tests: a log capture, the standard harness options,
// and lookups in the recorded host calls.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/testing/Harness.h"
#include "game/shell/GameHooks.h"

namespace shelltest {

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        eng::log::resetOnce();
        eng::log::setSink([this](eng::LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { eng::log::setSink(nullptr); }
    bool has(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    bool hasPart(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

inline eng::HarnessOptions options(eng::Size window = {1024, 768}, std::string language = "en",
                                   std::vector<std::pair<std::string, std::string>> store = {}) {
    eng::HarnessOptions o;
    o.window = window;
    o.language = std::move(language);
    o.assetsDir = PW_ASSETS;
    o.store = std::move(store);
    o.hooks = pemblewickHooks();
    return o;
}

inline std::vector<eng::NativeBridge::Call> callsOf(const eng::Harness& h, const std::string& method) {
    std::vector<eng::NativeBridge::Call> out;
    for (const auto& c : h.native().calls())
        if (c.method == method) out.push_back(c);
    return out;
}

}  // namespace shelltest
