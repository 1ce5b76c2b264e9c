#pragma once
// Reals as text, the one way every file format and log here writes and reads them: the
// shortest text that reads back to the same value (std::to_chars without a format) and the
// strict whole-text reading of std::from_chars.
//
// Some standard libraries (the browser build's) have no floating-point from_chars/to_chars.
// There, the C library's strtod and printf do the work and are made to give exactly the same
// texts and the same verdicts; both ways are compiled everywhere so the normal build can hold
// one against the other.
#include <string>
#include <string_view>

namespace eng {

// The whole text as a real: optional '-', digits with an optional point and exponent, or
// inf/infinity/nan/nan(...) in any case. No spaces, no '+', no hex. A finite text whose value
// overflows to infinity or a non-zero text that reads as zero is refused, as from_chars does.
bool parseReal(std::string_view text, float& out);
bool parseReal(std::string_view text, double& out);

// The shortest text that reads back exactly: fixed or scientific, whichever is shorter (fixed
// on a tie), "inf", "-inf", "nan", "-nan".
std::string formatReal(float v);
std::string formatReal(double v);

// The C library's way, compiled in every build.
namespace portable_real {
bool parse(std::string_view text, float& out);
bool parse(std::string_view text, double& out);
std::string format(float v);
std::string format(double v);
}  // namespace portable_real

}  // namespace eng
