#pragma once
#include <cstdint>

namespace eng {

// Seedable uniform 32-bit source (xorshift-based splitmix so every seed, 0 included, works).
class Random {
public:
    explicit Random(uint64_t seed = 20261222) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    uint32_t next32() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // r / 4294967295: a fraction in [0, 1].
    double fraction() { return next32() / 4294967295.0; }

private:
    void seed_(uint64_t s) { state_ = s; }
    uint64_t state_ = 0;
};

}  // namespace eng
