/*
 * Reads the process's memory figures from Linux and glibc, and judges from the samples of several
 * rounds whether any figure grew too far. The judging function works only on the samples handed to
 * it, so it can be run on made-up numbers. Under AddressSanitizer the heap figure comes from the
 * sanitizer, and the resident set is declared unfit to judge.
 */
#include "host/soak/MemoryCheck.h"

#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; g++ ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdio>

namespace pwhost {

size_t residentKiB() {
    // The first two numbers in statm are the total and the resident size, both in pages: with
    // pages of 4096 bytes, 2560 resident pages make 10240 KiB.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

size_t heapInUseKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes() / 1024;
#else
    const struct mallinfo2 m = mallinfo2();
    // uordblks leaves out the large blocks that malloc maps one by one; hblkhd adds them.
    return (m.uordblks + m.hblkhd) / 1024;
#endif
}

bool residentSetIsFair() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

MemoryVerdict judgeRounds(const std::vector<MemorySample>& rounds, bool judgeResident) {
    MemoryVerdict v;
    if (rounds.size() < 3) return v;
    MemorySample base;
    for (size_t i = 0; i < 2; ++i) {
        base.rssKiB = std::max(base.rssKiB, rounds[i].rssKiB);
        base.peakRssKiB = std::max(base.peakRssKiB, rounds[i].peakRssKiB);
        base.heapKiB = std::max(base.heapKiB, rounds[i].heapKiB);
        base.peakHeapKiB = std::max(base.peakHeapKiB, rounds[i].peakHeapKiB);
        base.textures = std::max(base.textures, rounds[i].textures);
        base.textureKiB = std::max(base.textureKiB, rounds[i].textureKiB);
        base.nodes = std::max(base.nodes, rounds[i].nodes);
    }
    struct Rule {
        const char* name;
        // A pointer to member lets one loop read any figure from both the baseline and a round.
        size_t MemorySample::*figure;
        double share;
        size_t slack;
        bool resident;
    };
    // The share scales with the baseline and the slack keeps small figures from failing over a
    // trifle. From 30 textures the limit is 30 * 1.05 + 2 = 33.5, so 33 pass and 34 fail.
    const Rule rules[] = {
        {"heap in use (KiB)", &MemorySample::heapKiB, 0.10, 4096, false},
        {"peak heap in use (KiB)", &MemorySample::peakHeapKiB, 0.10, 8192, false},
        {"resident set (KiB)", &MemorySample::rssKiB, 0.10, 8192, true},
        {"peak resident set (KiB)", &MemorySample::peakRssKiB, 0.10, 8192, true},
        {"textures", &MemorySample::textures, 0.05, 2, false},
        {"texture pixels (KiB)", &MemorySample::textureKiB, 0.05, 512, false},
        {"scene nodes", &MemorySample::nodes, 0.05, 10, false},
    };
    // Each round is held against the fixed baseline, not against the round before, so slow growth
    // adds up until it crosses the limit. The first breach ends the check.
    for (size_t r = 2; r < rounds.size(); ++r)
        for (const Rule& rule : rules) {
            if (rule.resident && !judgeResident) continue;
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
