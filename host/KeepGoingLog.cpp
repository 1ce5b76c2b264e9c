/*
 * Thins out the log of a run that goes on past bad files. While a KeepGoingLog lives, the log's
 * lines go to take, which notes the asset a serious line names and then prints the line unless it
 * is under the minimum level or already seen. fileNamedBy finds that name by the wording of the
 * message, so a change of wording can lose it. report sums up what was gathered.
 */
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
    // The sink holds `this`, so the object must stay where it is, and the destructor takes the
    // sink out before the members go.
    eng::log::setSink([this](eng::LogLevel level, const std::string& line) { take(level, line); });
}

KeepGoingLog::~KeepGoingLog() { eng::log::setSink(nullptr); }

std::string KeepGoingLog::fileNamedBy(const std::string& line) {
    static const std::string kMissing = "missing asset \"";
    if (line.rfind(kMissing, 0) == 0) {
        const size_t end = line.find('"', kMissing.size());
        return line.substr(kMissing.size(), end == std::string::npos ? std::string::npos : end - kMissing.size());
    }
    auto isAsset = [](const std::string& name) {
        static const char* const kKinds[] = {".png", ".json", ".atlas", ".plist", ".ttf", ".mp3"};
        for (const char* k : kKinds) {
            const std::string kind = k;
            // Strictly longer, so a bare ".png" is not taken for a file name.
            if (name.size() > kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0)
                return true;
        }
        return false;
    };
    // Loaders name a file as 'PATH' (the pack's folder included) or start with "NAME: ".
    auto inPack = [](const std::string& path) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    const size_t open = line.find('\'');
    if (open != std::string::npos) {
        const size_t close = line.find('\'', open + 1);
        if (close != std::string::npos) {
            const std::string name = line.substr(open + 1, close - open - 1);
            if (isAsset(name)) return inPack(name);
        }
    }
    const size_t colon = line.find(": ");
    // The first space must be the one after the colon: `bg.json: bad value` gives bg.json, `cannot
    // read bg.json: bad` gives nothing.
    if (colon != std::string::npos && line.find(' ') >= colon && isAsset(line.substr(0, colon)))
        return inPack(line.substr(0, colon));
    return "";
}

void KeepGoingLog::take(eng::LogLevel level, const std::string& line) {
    // Comes before the level filter, so the final list also has files whose lines were never
    // printed.
    if (level >= eng::LogLevel::Warn || line.rfind("missing asset", 0) == 0) {
        const std::string name = fileNamedBy(line);
        if (!name.empty() && badSeen_.insert(name).second) badFiles_.push_back(name);
    }
    if (level < min_) return;
    // The text alone is the key: the same words at another level count as a repeat.
    if (!seen_.insert(line).second) {
        ++repeats_;
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void KeepGoingLog::report() const {
    std::fprintf(stderr, "keep-going: %zu assets could not be used or were incomplete (%zu repeated log lines left out)%s\n",
                 badFiles_.size(), repeats_, badFiles_.empty() ? "" : ":");
    for (const std::string& f : badFiles_) std::fprintf(stderr, "keep-going: bad asset \"%s\"\n", f.c_str());
}

}  // namespace pwhost
