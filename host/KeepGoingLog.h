#pragma once
// The log of a run that goes on past bad files (--keep-going). Each warning or error line is
// written the first time only, however many scenes, launches and scenarios meet the same bad
// file, and the files the game could not use are listed once at the end.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace pwhost {

class KeepGoingLog {
public:
    // Installs itself as the log's sink until destroyed; lines under `min` are dropped.
    explicit KeepGoingLog(eng::LogLevel min);
    ~KeepGoingLog();
    KeepGoingLog(const KeepGoingLog&) = delete;
    KeepGoingLog& operator=(const KeepGoingLog&) = delete;

    void take(eng::LogLevel level, const std::string& line);

    // The asset a warning or error line is about: NAME of `missing asset "NAME" (...)`, or the
    // file a loader names ('PATH' or "NAME: ...") without its folder; empty for other lines.
    static std::string fileNamedBy(const std::string& line);
    // The assets warning and error lines named, each once, in the order met.
    const std::vector<std::string>& badFiles() const { return badFiles_; }
    size_t repeats() const { return repeats_; }
    // "keep-going: N assets could not be used:" and one line per asset, on stderr.
    void report() const;

private:
    eng::LogLevel min_;
    std::set<std::string> seen_;
    std::set<std::string> badSeen_;
    std::vector<std::string> badFiles_;
    size_t repeats_ = 0;
};

}  // namespace pwhost
