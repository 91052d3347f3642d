/*
 * Writes printf-style lines to standard error; the detail variant does so only while a shared
 * atomic flag is on.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace lark {

namespace {
// Host threads may log too.
std::atomic<bool> verbose{false};

void writeLine(const char* format, va_list args) {
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void logDetail(const char* format, ...) {
    // Checked before any formatting, so a silent detail line costs little more than evaluating its
    // arguments.
    if (!verbose) {
        return;
    }
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void setLogVerbose(bool on) {
    verbose = on;
}

bool isLogVerbose() {
    return verbose;
}

}  // namespace lark
