// The engine's log: printf-style lines on standard error, without levels.
#pragma once

namespace lark {

/// Writes one formatted line (a newline is added) to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Like `log`, for lines that only help while looking into a run (what a stand-in host was
/// asked, what an archive holds): written only when the log is verbose.
void logDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Off at start; `--verbose` turns it on.
void setLogVerbose(bool verbose);
bool isLogVerbose();

}  // namespace lark
