#pragma once
#include <string>

namespace pwhost {

// One word for a POSIX shell: left as it is when it holds nothing the shell reads, else in
// single quotes (a quote inside becomes '\'').
std::string shellWord(const std::string& word);

// The line that replays a recorded session: absolute paths, so that it works pasted into a
// shell in any folder.
std::string replayCommand(const std::string& binary, const std::string& assetsDir, const std::string& recordFile);

}  // namespace pwhost
