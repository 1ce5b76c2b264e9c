#pragma once
// Text from outside the program (host arguments, keys read from files) goes into log lines
// only through here: a log line stays one short line of plain text whatever the text holds.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::log {

// The text in double quotes, at most `limit` bytes of it. Printable ASCII and whole UTF-8
// characters stand as they are; quotes and backslashes are escaped with a backslash; every
// other byte (controls, bytes that are not UTF-8) is written as \xNN. A longer text is cut at a
// character boundary and followed by its full length: "abc..." (100000 bytes).
std::string quoted(std::string_view text, size_t limit = 80);

}  // namespace eng::log
