/*
 * Builds the shell command that plays a recorded session again without a window. Each path is made
 * absolute, so that the command does not depend on the current folder, and then quoted if it needs
 * it. A path that cannot be made absolute is used as given.
 */
#include "host/ReplayHint.h"

#include <filesystem>

namespace pwhost {

namespace {

std::string absolute(const std::string& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return ec ? p : a.lexically_normal().string();
}

}  // namespace

std::string shellWord(const std::string& word) {
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789_-./+:=@%,") == std::string::npos)
        return word;
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string replayCommand(const std::string& binary, const std::string& assetsDir, const std::string& recordFile) {
    std::string cmd = shellWord(absolute(binary)) + " --headless";
    if (!assetsDir.empty()) cmd += " --assets " + shellWord(absolute(assetsDir));
    return cmd + " --script " + shellWord(absolute(recordFile));
}

}  // namespace pwhost
