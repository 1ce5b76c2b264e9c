/*
 * Checks eng::log::quoted, which turns arbitrary bytes into one quoted line for the log. Quotes
 * and backslashes get a backslash, control bytes and invalid UTF-8 become \xNN, and text past the
 * limit is replaced by dots and the full byte count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/LogText.h"



TEST(LogText, OutsideTextBecomesOneShortPlainLine) {
    // The limit counts bytes of the source, not characters shown: a limit of 3 on "ab" plus a
    // two-byte letter would split that letter, so the cut moves back to 2.
    struct Case { const char* what; std::string text; size_t limit; std::string shown; };
    const Case cases[] = {
        {"plain", "89", 80, "\"89\""},
        {"empty", "", 80, "\"\""},
        {"quotes and backslashes", "a\"b\\c", 80, "\"a\\\"b\\\\c\""},
        {"line breaks and controls", "a\nb\r\t\x01\x7f", 80, "\"a\\x0Ab\\x0D\\x09\\x01\\x7F\""},
        {"NUL inside", std::string("a\0b", 3), 80, "\"a\\x00b\""},
        {"UTF-8 stands", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 80, "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"bytes that are not UTF-8", "\xff\xfe\x80", 80, "\"\\xFF\\xFE\\x80\""},
        {"a lead byte without its tail", "\xC3" "A", 80, "\"\\xC3A\""},
        {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", 80, "\"\\xC0\\xAF\\xED\\xA0\\x80\""},
        {"cut at the limit", "abcdefghij", 4, "\"abcd...\" (10 bytes)"},
        {"exactly the limit", "abcd", 4, "\"abcd\""},
        {"never inside a character", "ab\xC3\xA9", 3, "\"ab...\" (4 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::log::quoted(c.text, c.limit), c.shown) << c.what;
}

TEST(LogText, AHugeTextGivesAShortLineWithItsLength) {
    std::string huge(100000, '9');
    for (size_t i = 0; i < huge.size(); i += 7) huge[i] = '\xff';
    const std::string line = eng::log::quoted(huge);
    // 80 source bytes at four characters each make 320; the extra 40 leaves room for the quotes,
    // the dots and the byte count.
    EXPECT_LT(line.size(), 80u * 4 + 40) << "every byte shown takes at most four";
    EXPECT_NE(line.find("(100000 bytes)"), std::string::npos);
    EXPECT_EQ(line.find('\xff'), std::string::npos);
    EXPECT_EQ(line.substr(0, 9), "\"\\xFF9999");
}
