#pragma once
// Memory as the soak sees it after each round of levels, and the rule that says whether it
// grew.
#include <cstddef>
#include <string>
#include <vector>

namespace pwhost {

struct MemorySample {
    size_t rssKiB = 0;         // resident set at the end of the round, on the settled level map
    size_t peakRssKiB = 0;     // the highest resident set sampled during the round
    size_t heapKiB = 0;        // heap blocks in use at the end of the round
    size_t peakHeapKiB = 0;    // the most sampled during the round
    size_t textures = 0;       // pictures in the texture cache once the unused ones are dropped
    size_t textureKiB = 0;     // their pixels
    size_t nodes = 0;          // nodes in the running scene
};

// The process's resident set now (0 where the system does not say).
size_t residentKiB();
// The heap's blocks in use now: the allocator's own count (the sanitizer's, in its build),
// which leaves out memory freed but kept by the allocator.
size_t heapInUseKiB();
// Whether the resident set measures the game: not under AddressSanitizer, whose allocator
// keeps freed memory in quarantine and never hands it back.
bool residentSetIsFair();

struct MemoryVerdict {
    bool ok = true;
    std::string why;  // the first figure that grew, when one did
};

// The first round warms up (pictures, glyphs, the allocator's pools) and the second settles
// what the first left; the baseline is the larger of the two for each figure. Every later
// round must end within it: the heap in use within 10 % + 4 MiB and its peak within 10 % +
// 8 MiB, the texture cache's count and pixels within 5 % + 2 pictures (+ 512 KiB), the
// scene's nodes within 5 % + 10, and (when `judgeResident`) the resident set and its peak
// within 10 % + 8 MiB. Fewer than three rounds cannot show growth and pass.
MemoryVerdict judgeRounds(const std::vector<MemorySample>& rounds, bool judgeResident = true);

}  // namespace pwhost
