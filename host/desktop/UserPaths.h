#pragma once
#include <functional>
#include <string>

namespace pwhost {

// Where the desktop keeps the player's files and which language the desktop speaks, read from
// the environment (passed in, so tests need not change the process's own).
namespace user_paths {

using Env = std::function<const char*(const char*)>;

// $XDG_DATA_HOME/pemblewick, else $HOME/.local/share/pemblewick; "" when neither is set.
std::string dataDirectory(const Env& env);
// The two-letter code of LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" -> "de"); "en" for the
// C locale or anything that does not start with two letters.
std::string language(const Env& env);

}  // namespace user_paths

}  // namespace pwhost
