#pragma once
// What the soak lets the game say. Warnings and errors are held against an explicit list of
// the lines that a monkey's input or a sound pack may provoke; any other is a finding. Debug
// and info lines are only counted.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace pwhost {

class LogWatch {
public:
    struct Allowed {
        eng::LogLevel level;
        const char* prefix;  // the line starts with this
        const char* why;     // what provokes it
    };
    // The lines the game is expected to log under random play.
    static const std::vector<Allowed>& allowed();
    static bool isAllowed(eng::LogLevel level, const std::string& line);

    // Installs itself as the log's sink until destroyed.
    LogWatch();
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    void take(eng::LogLevel level, const std::string& line);

    // Unexpected lines, each once, in the order first seen, with how often they came.
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    size_t count(eng::LogLevel level) const { return counts_[static_cast<size_t>(level)]; }
    // Allowed warnings and errors by their list entry's prefix, with counts.
    const std::map<std::string, size_t>& allowedSeen() const { return allowedSeen_; }
    // Where the game stood, for the report of an unexpected line.
    void setContext(std::string where) { context_ = std::move(where); }

private:
    std::vector<std::string> unexpected_;
    std::map<std::string, size_t> unexpectedCounts_;
    std::map<std::string, size_t> allowedSeen_;
    size_t counts_[4] = {0, 0, 0, 0};
    std::string context_;
};

}  // namespace pwhost
