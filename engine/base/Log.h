// The engine's log: printf-style lines on standard error, without levels.
#pragma once

namespace lark {

/// Writes one formatted line (a newline is added) to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lark
