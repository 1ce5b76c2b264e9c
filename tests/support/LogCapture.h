#pragma once
// Collects every log line while it lives (the log goes back to stderr afterwards).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

struct LogCapture {
    std::vector<std::string> lines;

    LogCapture() {
        eng::log::setSink([this](eng::LogLevel, const std::string& t) { lines.push_back(t); });
    }
    ~LogCapture() { eng::log::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(const std::string& part) const { return count(part) > 0; }
    size_t count(const std::string& part) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

}  // namespace testsupport
