/*
 * Converts between text and floating-point numbers, with the whole text having to match and the
 * shortest digits that read back coming out. Two routes exist: one on from_chars and to_chars, the
 * other on the C library, with its own grammar check before strtod and a digit search on top of
 * snprintf. PW_PORTABLE_REALS chooses which one parseReal and formatReal use, while portable_real
 * reaches the second in either build. The two should agree, so a change to one has to be matched
 * in the other.
 */
#include "engine/base/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace eng {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `s` from `at` starts with `word` in any case.
bool startsWithWord(std::string_view s, size_t at, std::string_view word) {
    // The subtraction is unsigned, so `at` must not lie past the end; shapeOf returns before
    // calling when no text is left.
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(s[at + i]) != word[i]) return false;
    return true;
}

enum class Shape { Bad, Number, Infinity, NotANumber };

// What from_chars would read the whole of, and whether its digits hold anything but zeros.
Shape shapeOf(std::string_view s, bool& nonZeroDigit) {
    nonZeroDigit = false;
    size_t i = 0;
    // Only a minus is taken; a leading plus ends as Bad, as from_chars would have it.
    if (i < s.size() && s[i] == '-') ++i;
    if (i == s.size()) return Shape::Bad;
    if (startsWithWord(s, i, "inf")) {
        const size_t rest = s.size() - i;
        if (rest == 3 || (rest == 8 && startsWithWord(s, i, "infinity"))) return Shape::Infinity;
        return Shape::Bad;
    }
    if (startsWithWord(s, i, "nan")) {
        i += 3;
        if (i == s.size()) return Shape::NotANumber;
        // The longer form is nan(...) with letters, digits and underscores between the brackets,
        // possibly none.
        if (s[i] != '(' || s.back() != ')') return Shape::Bad;
        for (++i; i + 1 < s.size(); ++i)
            if (!isDigit(s[i]) && !(lower(s[i]) >= 'a' && lower(s[i]) <= 'z') && s[i] != '_') return Shape::Bad;
        return Shape::NotANumber;
    }
    size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) nonZeroDigit |= s[i] != '0';
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++digits) nonZeroDigit |= s[i] != '0';
    // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
    if (digits == 0) return Shape::Bad;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) ++expDigits;
        // An exponent mark without digits, as in "1e", would leave text unread, so the whole is
        // refused.
        if (expDigits == 0) return Shape::Bad;
    }
    return i == s.size() ? Shape::Number : Shape::Bad;
}

// Each type is read by its own function, because reading a float through double would round twice.
template <class T>
T readC(const char* text);
template <>
float readC<float>(const char* text) { return std::strtof(text, nullptr); }
template <>
double readC<double>(const char* text) { return std::strtod(text, nullptr); }

template <class T>
bool parsePortable(std::string_view text, T& out) {
    bool nonZero = false;
    // Checked first because strtod by itself also takes leading blanks, a plus sign and
    // hexadecimal.
    const Shape shape = shapeOf(text, nonZero);
    if (shape == Shape::Bad) return false;
    const std::string copy(text);  // strtod wants the text ended by a NUL
    const T v = readC<T>(copy.c_str());
    // Digits that give infinity are too large, and non-zero digits that give 0 too small: "1e400"
    // and "1e-400" fail for a double, while "0e5" is a true zero. `out` is untouched on failure.
    if (shape == Shape::Number && (std::isinf(v) || (v == 0 && nonZero))) return false;
    out = v;
    return true;
}

// The significant digits and decimal exponent of the shortest decimal that reads back as `v`
// (finite, non-zero, positive): v ~ d.ddd x 10^exponent.
template <class T>
void shortestDigits(T v, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buf[64];
    // Tries one digit, then two and so on, so the first hit is the shortest. For 0.25 one digit
    // fails and two give mantissa 25 with exponent -1, tested as 25e-2.
    for (int p = 1; p <= kMaxDigits; ++p) {
        // The nearest decimal of p digits; when it misses, one of its neighbours may still land
        // in the value's rounding interval (which is lopsided at powers of two).
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        uint64_t mantissa = 0;
        const char* c = buf;
        for (; *c && *c != 'e'; ++c)
            if (isDigit(*c)) mantissa = mantissa * 10 + static_cast<uint64_t>(*c - '0');
        const int exp = std::atoi(c + 1);
        // The nearest decimal comes first, so a neighbour is used only when it misses.
        const uint64_t candidates[3] = {mantissa, mantissa - 1, mantissa + 1};
        for (uint64_t m : candidates) {
            if (m == 0) continue;
            std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(m), exp - (p - 1));
            // Compared in T's own precision, which lets 0.1f stop at a single digit.
            if (readC<T>(buf) != v) continue;
            digits = std::to_string(m);
            // Counted from m's own length, before zeros are trimmed, because adding 1 may add a
            // digit: 99 with scale -1 becomes 100, so the exponent is 1 and not 0.
            exponent = exp - (p - 1) + static_cast<int>(digits.size()) - 1;
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return;
        }
    }
    // Unreachable: max_digits10 digits always read back.
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, static_cast<double>(v));
    digits.clear();
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (isDigit(*c)) digits += *c;
    exponent = std::atoi(c + 1);
}

template <class T>
std::string formatPortable(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    // Taken from the sign bit, so negative zero comes out as "-0"; the digit search then needs
    // only positive values.
    const std::string sign = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    std::string digits;
    int exp = 0;
    shortestDigits(std::fabs(v), digits, exp);
    const int n = static_cast<int>(digits.size());

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    // At least two exponent digits with a sign, as printf writes them.
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    sci += e;

    std::string fixed;
    if (exp >= n - 1) {
        // A whole number is written in full, every digit of its exact value, as printf would.
        char whole[400];
        // The largest double has 309 digits before the point, so the buffer holds any finite
        // value.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        fixed = whole;
    } else if (exp >= 0) {
        // Digits 12345 with exponent 2 give 123.45.
        fixed = digits.substr(0, static_cast<size_t>(exp) + 1) + "." + digits.substr(static_cast<size_t>(exp) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
    // The shorter form wins and a tie goes to fixed: 0.001 and 1e-03 both take 5 characters, so
    // 0.001 is used, but 0.00001 becomes 1e-05.
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

#if !defined(PW_PORTABLE_REALS)
template <class T>
bool parseStandard(std::string_view text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    T v{};
    auto r = std::from_chars(b, e, v);
    // Reading must succeed and also reach the end, so "1.5x" is refused; v is copied out only
    // after both checks.
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
}

template <class T>
std::string formatStandard(T v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no closing NUL, so the string is built from the two pointers.
    return std::string(buf, r.ptr);
}
#endif

}  // namespace

namespace portable_real {
bool parse(std::string_view text, float& out) { return parsePortable(text, out); }
bool parse(std::string_view text, double& out) { return parsePortable(text, out); }
std::string format(float v) { return formatPortable(v); }
std::string format(double v) { return formatPortable(v); }
}  // namespace portable_real

#if defined(PW_PORTABLE_REALS)
bool parseReal(std::string_view text, float& out) { return parsePortable(text, out); }
bool parseReal(std::string_view text, double& out) { return parsePortable(text, out); }
std::string formatReal(float v) { return formatPortable(v); }
std::string formatReal(double v) { return formatPortable(v); }
#else
bool parseReal(std::string_view text, float& out) { return parseStandard(text, out); }
bool parseReal(std::string_view text, double& out) { return parseStandard(text, out); }
std::string formatReal(float v) { return formatStandard(v); }
std::string formatReal(double v) { return formatStandard(v); }
#endif

}  // namespace eng
