/*
 * Pins down how decodeUtf8 turns bytes into code points. A small wrapper decodes into a fresh
 * vector and returns a string that can be compared with a literal; the append test calls
 * decodeUtf8 directly, because it needs a vector that is not empty at the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

using namespace eng;

namespace {
std::u32string decode(const std::string& s) {
    std::vector<char32_t> out;
    decodeUtf8(s, out);
    return std::u32string(out.begin(), out.end());
}
constexpr char32_t R = kReplacementChar;
}  // namespace

TEST(TextUtf8, DecodesValidSequencesOfEveryLength) {
    EXPECT_EQ(decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
    // The explicit length 3 keeps the embedded NUL; built from the bare literal, the string would
    // end after 'a'.
    EXPECT_EQ(decode(std::string("a\0b", 3)), (std::u32string{U'a', 0, U'b'}));
    EXPECT_EQ(decode("\xF4\x8F\xBF\xBF"), std::u32string{0x10FFFF});
}

TEST(TextUtf8, MalformedBytesBecomeReplacementsWithoutEatingGoodText) {
    struct Case {
        const char* what;
        std::string in;
        std::u32string want;
    };
    // A cut-off or overlong sequence gives one R for its bytes together, while F8 starts no
    // sequence, so it and its four followers give five. One literal is split before "A" because
    // \x82A would be read as a single hex escape.
    const Case cases[] = {
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"invalid lead bytes", "\xFF\xFE", {R, R}},
        {"truncated at the end", "ab\xE2\x82", {U'a', U'b', R}},
        {"truncated before ASCII", "\xE2\x82" "A", {R, U'A'}},
        {"truncated before a new lead", "\xC3\xC3\xA9", {R, 0xE9}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"lone lead at end", "x\xF0", {U'x', R}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.want) << c.what;
}

TEST(TextUtf8, AppendsToWhatIsAlreadyThere) {
    std::vector<char32_t> out{U'x'};
    decodeUtf8("y", out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'x', U'y'}));
}
