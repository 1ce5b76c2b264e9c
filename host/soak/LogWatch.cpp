#include "host/soak/LogWatch.h"

#include <cstdio>

namespace pwhost {

using eng::LogLevel;

const std::vector<LogWatch::Allowed>& LogWatch::allowed() {
    // Each entry is a line that random play provokes on a sound game and pack. Whatever is not
    // here fails the soak, so a new warning has to be looked at before it is let through.
    static const std::vector<Allowed> kAllowed = {
        {LogLevel::Warn, "ScaleMyView: ", "a host text holding no number, or a number outside 0..99"},
        {LogLevel::Warn, "inbound host call \"", "a host call of a name the library does not have"},
        {LogLevel::Warn, "SettingPanel: level ", "previous on the first level or next on the last"},
        {LogLevel::Warn, "touch ", "a tap cutting in while a finger is held: a touch that begins twice"},
    };
    return kAllowed;
}

bool LogWatch::isAllowed(LogLevel level, const std::string& line) {
    for (const Allowed& a : allowed())
        if (a.level == level && line.rfind(a.prefix, 0) == 0) return true;
    return false;
}

LogWatch::LogWatch() {
    eng::log::setSink([this](LogLevel level, const std::string& line) { take(level, line); });
}

LogWatch::~LogWatch() { eng::log::setSink(nullptr); }

void LogWatch::take(LogLevel level, const std::string& line) {
    ++counts_[static_cast<size_t>(level)];
    if (level < LogLevel::Warn) return;
    for (const Allowed& a : allowed())
        if (a.level == level && line.rfind(a.prefix, 0) == 0) {
            ++allowedSeen_[a.prefix];
            return;
        }
    // A line as long as a host text is cut: the report is read by a person.
    const std::string shown = line.size() > 300 ? line.substr(0, 300) + "..." : line;
    if (unexpectedCounts_[shown]++ == 0) {
        unexpected_.push_back(shown);
        std::fprintf(stderr, "soak: unexpected %s line (%s): %s\n", level == LogLevel::Error ? "error" : "warning",
                     context_.c_str(), shown.c_str());
    }
}

}  // namespace pwhost
