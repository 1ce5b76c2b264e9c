/*
 * Runs the small text parsers over tables of accepted and refused input. Output variables are
 * filled with marker values before each call, which shows whether a refusal leaves them alone, as
 * number and dimension parsing must, or clears them, as base64 decoding must. The parsers take the
 * whole text or nothing, so stray characters at either end are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/TextParse.h"

using namespace eng;

namespace {
// Copies the characters as raw bytes. Expected values arrive as C strings, so they cannot contain
// a zero byte.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(TextParse, Base64) {
    struct Case {
        const char* text;
        Base64Error error;
        const char* decoded;
    };
    // Five digits are refused because the fifth carries only 6 bits, too few for another byte,
    // while seven digits hold five whole bytes even without padding. Anything after the padding is
    // an error of its own kind.
    const Case cases[] = {
        {"aGVsbG8=", Base64Error::None, "hello"},
        {"aGVs\n bG8=", Base64Error::None, "hello"},  // whitespace skipped
        {"aGVsbG8", Base64Error::None, "hello"},      // padding optional
        {"", Base64Error::None, ""},
        {"+/8=", Base64Error::None, "\xfb\xff"},
        {"aGVs*G8=", Base64Error::BadCharacter, ""},
        {"aGVsbG8=x", Base64Error::AfterPadding, ""},
        {"a", Base64Error::Truncated, ""},
        {"aGVsb", Base64Error::Truncated, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with old content, so the comparison also proves that decoding replaces it and
        // that an error leaves the output empty.
        std::vector<uint8_t> out{1, 2, 3};
        char bad = 0;
        EXPECT_EQ(decodeBase64(c.text, out, &bad), c.error);
        EXPECT_EQ(out, bytes(c.decoded));
        // The offending character is checked only for this error.
        if (c.error == Base64Error::BadCharacter) {
            EXPECT_EQ(bad, '*');
        }
    }
}

TEST(TextParse, HexDigits) {
    const std::string digits = "0123456789abcdefABCDEF";
    // Matches the digit string position by position, so A to F repeat the values of a to f.
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(hexDigit(digits[i]), values[i]) << digits[i];
    // These include the direct neighbours of the accepted ranges, such as '/' and ':' around the
    // digits and '@' and '`' just before the letters, where an off-by-one comparison would show.
    for (char c : {'g', 'G', ' ', '/', ':', '@', '`', '\0'}) EXPECT_EQ(hexDigit(c), -1) << int(c);
}

TEST(TextParse, WholeTextNumbers) {
    struct IntCase {
        const char* text;
        bool ok;
        long long value;
    };
    // One leading sign is allowed but needs a digit after it, and spaces are refused on both
    // sides. The last two rows sit on either side of the largest long long.
    const IntCase ints[] = {
        {"42", true, 42},        {"+42", true, 42},   {"-42", true, -42}, {"0", true, 0},
        {"", false, 0},          {"+", false, 0},     {"-", false, 0},    {" 4", false, 0},
        {"4 ", false, 0},        {"4x", false, 0},    {"++4", false, 0},  {"+-4", false, 0},
        {"9223372036854775807", true, std::numeric_limits<long long>::max()},
        {"9223372036854775808", false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        // A marker that no row expects, so an untouched value can be recognised.
        long long v = -7;
        EXPECT_EQ(parseNumber(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -7) << "a refused text leaves the value alone";
    }
    // The range follows the type of the target: 2147483648 is one more than an int holds, while
    // its negative is exactly the smallest int.
    int small = 0;
    EXPECT_FALSE(parseNumber("2147483648", small)) << "too large for int";
    EXPECT_TRUE(parseNumber("-2147483648", small));
    EXPECT_EQ(small, std::numeric_limits<int>::min());

    struct RealCase {
        const char* text;
        bool ok;
        double value;
    };
    // Refused forms include hexadecimal, a decimal comma and a second point after a complete
    // number.
    const RealCase reals[] = {
        {"1.5", true, 1.5}, {"+1.5", true, 1.5}, {"-0.25", true, -0.25}, {"1e3", true, 1000},
        {".5", true, 0.5},  {"1.5.", false, 0},  {"0x10", false, 0},     {"1,5", false, 0},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.text);
        double v = -7;
        EXPECT_EQ(parseNumber(c.text, v), c.ok);
        // For real numbers only accepted texts have their value checked.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(TextParse, DegreesToRadians) {
    EXPECT_FLOAT_EQ(degreesToRadians(180), 3.14159265f);
    EXPECT_FLOAT_EQ(degreesToRadians(90), 1.57079633f);
    EXPECT_FLOAT_EQ(degreesToRadians(-45), -0.785398163f);
    EXPECT_EQ(degreesToRadians(0), 0.0f);
}

TEST(TextParse, Dimensions) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Both sides must be plain digits with a value of at least 1. A plus sign is refused here
    // although parseNumber accepts it, and a width too large for int is refused instead of
    // wrapping.
    const Case cases[] = {
        {"1024x768", true, 1024, 768}, {"1x1", true, 1, 1},   {"0x768", false, 0, 0},   {"1024x0", false, 0, 0},
        {"-5x7", false, 0, 0},         {"+5x7", false, 0, 0}, {"1024x768x", false, 0, 0}, {"1024x768 ", false, 0, 0},
        {"1024*768", false, 0, 0},     {"x768", false, 0, 0}, {"1024x", false, 0, 0},   {"99999999999x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = -1, h = -1;
        EXPECT_EQ(parseDimensions(c.text, w, h), c.ok);
        // A refusal leaves both outputs alone, even when one half was fine: "1024x0" must not
        // store 1024 in w.
        EXPECT_EQ(w, c.ok ? c.w : -1);
        EXPECT_EQ(h, c.ok ? c.h : -1);
    }
}
