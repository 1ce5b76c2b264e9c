#include "host/soak/MemoryCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace pwhost {

size_t residentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

MemoryVerdict judgeRounds(const std::vector<MemorySample>& rounds) {
    MemoryVerdict v;
    if (rounds.size() < 3) return v;
    MemorySample base;
    for (size_t i = 0; i < 2; ++i) {
        base.rssKiB = std::max(base.rssKiB, rounds[i].rssKiB);
        base.peakRssKiB = std::max(base.peakRssKiB, rounds[i].peakRssKiB);
        base.textures = std::max(base.textures, rounds[i].textures);
        base.textureKiB = std::max(base.textureKiB, rounds[i].textureKiB);
        base.nodes = std::max(base.nodes, rounds[i].nodes);
    }
    struct Rule {
        const char* name;
        size_t MemorySample::*figure;
        double share;
        size_t slack;
    };
    const Rule rules[] = {
        {"resident set (KiB)", &MemorySample::rssKiB, 0.10, 8192},
        {"peak resident set (KiB)", &MemorySample::peakRssKiB, 0.10, 8192},
        {"textures", &MemorySample::textures, 0.05, 2},
        {"texture pixels (KiB)", &MemorySample::textureKiB, 0.05, 512},
        {"scene nodes", &MemorySample::nodes, 0.05, 10},
    };
    for (size_t r = 2; r < rounds.size(); ++r)
        for (const Rule& rule : rules) {
            const size_t was = base.*rule.figure;
            const size_t now = rounds[r].*rule.figure;
            const double limit = static_cast<double>(was) * (1 + rule.share) + static_cast<double>(rule.slack);
            if (static_cast<double>(now) > limit) {
                char b[200];
                std::snprintf(b, sizeof b, "%s grew in round %zu: %zu against %zu after the first two (limit %.0f)",
                              rule.name, r + 1, now, was, limit);
                v.ok = false;
                v.why = b;
                return v;
            }
        }
    return v;
}

}  // namespace pwhost
