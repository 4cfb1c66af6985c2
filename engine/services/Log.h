// One-line log messages for the whole engine and the game: "tilecove <level>: <text>" on stderr.
// Tests install a sink to capture the lines instead.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Formats like printf and writes one line. A trailing newline in the text is dropped.
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The text of a level as it appears in the line: "info", "warning", "error".
const char* logLevelName(LogLevel level);

// Receives every line (level and the formatted text, without the "tilecove <level>: " prefix)
// instead of stderr. An empty sink restores stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace eng
