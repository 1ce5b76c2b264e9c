#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

// The platform log. Output goes to stderr unless a sink is installed (tests capture lines).
// The sink and level are the log's own process state, like stderr itself.
namespace log {
using Sink = std::function<void(LogLevel, const std::string&)>;

void setSink(Sink sink);
void setMinLevel(LogLevel level);
void write(LogLevel level, const std::string& text);
// Writes only the first time this exact text is seen (missing assets are reported once).
void once(LogLevel level, const std::string& text);
void resetOnce();

// A named asset that could not be found or read. Logged once per name as
// `missing asset "NAME" (KIND)`, and remembered so that scenario runs can fail on it.
void missingAsset(const std::string& name, const std::string& kind);
const std::vector<std::string>& missingAssets();
void clearMissingAssets();

inline void debug(const std::string& t) { write(LogLevel::Debug, t); }
inline void info(const std::string& t) { write(LogLevel::Info, t); }
inline void warn(const std::string& t) { write(LogLevel::Warn, t); }
inline void error(const std::string& t) { write(LogLevel::Error, t); }
}  // namespace log

}  // namespace eng
