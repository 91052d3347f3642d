// The service's log: one line per event on standard error, below a chosen level.
#pragma once

#include <string>

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };

class ServerLog {
  public:
    static void setLevel(LogLevel level);
    static bool enabled(LogLevel level);
    /// Writes "TIME LEVEL text" as one line when `level` is enabled.
    static void write(LogLevel level, const std::string& text);
    /// `text` with its control characters (line breaks, escapes) written as \xNN.
    static std::string oneLine(const std::string& text);
    /// "error", "warn", "info" or "debug"; false for anything else.
    static bool parseLevel(const std::string& name, LogLevel& level);
};
