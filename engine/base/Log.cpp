/*
 * Sends each line to the installed sink or to stderr. One process-wide state holds the sink, the
 * level, the texts already reported and the missing asset names; the once-only reports check the
 * seen set first, then go through the plain write.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <unordered_set>

namespace eng::log {
namespace {
struct State {
    Sink sink;
    LogLevel min = LogLevel::Info;
    std::unordered_set<std::string> seen;
    std::vector<std::string> missing;
};
State& state() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static State s;
    return s;
}
const char* name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void setSink(Sink sink) { state().sink = std::move(sink); }
void setMinLevel(LogLevel level) { state().min = level; }

void write(LogLevel level, const std::string& text) {
    State& s = state();
    // A sink gets every level; the minimum applies to stderr alone.
    if (s.sink) {
        s.sink(level, text);
        return;
    }
    if (level < s.min) return;
    std::fprintf(stderr, "[%s] %s\n", name(level), text.c_str());
}

void once(LogLevel level, const std::string& text) {
    if (state().seen.insert(text).second) write(level, text);
}

void resetOnce() { state().seen.clear(); }

void missingAsset(const std::string& name, const std::string& kind) {
    std::string line = "missing asset \"" + name + "\" (" + kind + ")";
    // The key is the whole line, so one name with two kinds is reported twice.
    if (state().seen.insert(line).second) {
        state().missing.push_back(name);
        write(LogLevel::Error, line);
    }
}

const std::vector<std::string>& missingAssets() { return state().missing; }
// Leaves the seen set alone: an asset already reported is not listed again until resetOnce.
void clearMissingAssets() { state().missing.clear(); }

}  // namespace eng::log
