// The C library's way of writing and reading reals (used where the standard library lacks the
// floating-point charconv) must give the very texts and verdicts of std::to_chars/from_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "engine/base/FloatText.h"

using namespace eng;

namespace {

template <class T>
std::string standardText(T v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
bool standardParse(const std::string& s, T& out) {
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

template <class T, class Bits>
T fromBits(Bits b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Same verdict, and on success the same value to the bit (NaNs only by their sign).
template <class T>
void expectSameReading(const std::string& text) {
    T a = 7, b = 7;
    const bool sa = standardParse(text, a);
    const bool pa = portable_real::parse(text, b);
    ASSERT_EQ(sa, pa) << "\"" << text << "\"";
    if (!sa) return;
    if (std::isnan(a)) {
        EXPECT_TRUE(std::isnan(b)) << text;
        EXPECT_EQ(std::signbit(a), std::signbit(b)) << text;
    } else {
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "\"" << text << "\": " << a << " vs " << b;
    }
}

}  // namespace

TEST(FloatText, WritesTheTextsOfToChars) {
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 100.0, 1e5, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23,
                              123456789012345678.0, 1.0 / 3, 2.0 / 3, 1e-5, 1e-4, 0.001, 1234.5678, 5e-324,
                              2.2250738585072014e-308, 1.7976931348623157e308, 9007199254740993.0, 0.3, 4.35,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::nan(""), -std::nan("")};
    for (double d : doubles) EXPECT_EQ(portable_real::format(d), standardText(d)) << d;
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, 0.25f, 0.7f, 1.1f, 33.0f, 1e7f, 1e8f, 16777216.0f, 123456789.0f,
                            3.4028235e38f, 1.4e-45f, 1.17549435e-38f, 1e-3f, 1e-4f, 1e-5f, 99.9f, 1000000.0f,
                            -2.5e-7f, std::numeric_limits<float>::infinity(), std::nanf("")};
    for (float f : floats) EXPECT_EQ(portable_real::format(f), standardText(f)) << f;
}

TEST(FloatText, WritesTheTextsOfToCharsForAnyBits) {
    std::mt19937_64 rng(20261225);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t fb = static_cast<uint32_t>(rng());
        const float f = fromBits<float>(fb);
        ASSERT_EQ(portable_real::format(f), standardText(f)) << "float bits " << std::hex << fb;
        const uint64_t db = rng();
        const double d = fromBits<double>(db);
        ASSERT_EQ(portable_real::format(d), standardText(d)) << "double bits " << std::hex << db;
        // Values a game stores: volumes, fractions, seconds and points with few digits.
        const float v = static_cast<float>(static_cast<int>(rng() % 200000) - 100000) / 100.0f;
        ASSERT_EQ(portable_real::format(v), standardText(v));
    }
    // Powers of two, where the interval a text must land in is lopsided.
    for (int e = -149; e <= 127; ++e) {
        const float f = std::ldexp(1.0f, e);
        ASSERT_EQ(portable_real::format(f), standardText(f)) << "2^" << e;
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double d = std::ldexp(1.0, e);
        ASSERT_EQ(portable_real::format(d), standardText(d)) << "2^" << e;
    }
}

TEST(FloatText, ReadsAsFromCharsDoes) {
    const char* texts[] = {
        "0", "-0", "1", "1.", ".5", "-.5", "00012", "1.25", "1e3", "1E-3", "1e+3", "2.5e-7",
        "3.4028235e38", "3.40282357e38", "1e39", "1e400", "1e-400", "1e-45", "1e-46", "7e-46", "8e-46", "1e-39",
        "4.9e-324", "1e-310", "0e999", "0.000e-999", "inf", "-INF", "Infinity", "-infinity", "nan", "NaN",
        "-nan", "nan(123)", "nan(abc_9)",
        // refused: spaces, a plus, hex, a stray or half-written part, words that only start right
        "", "-", ".", "-.", " 1", "1 ", "+1", "0x10", "1e", "1e+", "1e-", "e5", "1.2.3", "1,5", "infin", "infinityx",
        "nan(", "nan(1", "nan(a b)", "nanx", "--1", "1-", "١",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        expectSameReading<float>(t);
        expectSameReading<double>(t);
    }
    // Every written text reads back, both ways, to the value it came from.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 5000; ++i) {
        const float f = fromBits<float>(static_cast<uint32_t>(rng()));
        expectSameReading<float>(standardText(f));
        const double d = fromBits<double>(static_cast<uint64_t>(rng()));
        expectSameReading<double>(standardText(d));
    }
}

TEST(FloatText, TheEngineEntryPointsAgreeWithTheStandardLibrary) {
    float f = 0;
    ASSERT_TRUE(parseReal("0.75", f));
    EXPECT_EQ(f, 0.75f);
    EXPECT_FALSE(parseReal("0.75 ", f));
    EXPECT_FALSE(parseReal("1e39", f));
    EXPECT_EQ(formatReal(0.1f), "0.1");
    EXPECT_EQ(formatReal(1e-7f), "1e-07");
    EXPECT_EQ(formatReal(123456789.0f), "123456792");
    EXPECT_EQ(formatReal(-2.5), "-2.5");
}
