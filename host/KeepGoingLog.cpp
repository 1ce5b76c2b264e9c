#include "host/KeepGoingLog.h"

#include <cstdio>

namespace pwhost {

namespace {
const char* levelName(eng::LogLevel l) {
    switch (l) {
        case eng::LogLevel::Debug: return "debug";
        case eng::LogLevel::Info: return "info";
        case eng::LogLevel::Warn: return "warn";
        case eng::LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

KeepGoingLog::KeepGoingLog(eng::LogLevel min) : min_(min) {
    eng::log::setSink([this](eng::LogLevel level, const std::string& line) { take(level, line); });
}

KeepGoingLog::~KeepGoingLog() { eng::log::setSink(nullptr); }

void KeepGoingLog::take(eng::LogLevel level, const std::string& line) {
    static const std::string kMissing = "missing asset \"";
    if (line.rfind(kMissing, 0) == 0) {
        const size_t end = line.find('"', kMissing.size());
        const std::string name = line.substr(kMissing.size(), end == std::string::npos ? std::string::npos
                                                                                        : end - kMissing.size());
        if (badSeen_.insert(name).second) badFiles_.push_back(name);
    }
    if (level < min_) return;
    if (!seen_.insert(line).second) {
        ++repeats_;
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void KeepGoingLog::report() const {
    std::fprintf(stderr, "keep-going: %zu assets could not be used (%zu repeated log lines left out)%s\n",
                 badFiles_.size(), repeats_, badFiles_.empty() ? "" : ":");
    for (const std::string& f : badFiles_) std::fprintf(stderr, "keep-going: bad asset \"%s\"\n", f.c_str());
}

}  // namespace pwhost
