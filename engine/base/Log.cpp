#include "engine/base/Log.h"

#include <cstdio>
#include <unordered_set>

namespace eng::log {
namespace {
struct State {
    Sink sink;
    LogLevel min = LogLevel::Info;
    std::unordered_set<std::string> seen;
};
State& state() {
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

}  // namespace eng::log
