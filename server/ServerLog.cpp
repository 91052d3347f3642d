#include "server/ServerLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

std::atomic<int> currentLevel{static_cast<int>(LogLevel::Info)};

const char* const LEVEL_NAMES[] = {"error", "warn", "info", "debug"};

std::string utcTimestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

std::string ServerLog::oneLine(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            kept += escaped;
        } else {
            kept += char(c);
        }
    }
    return kept;
}

void ServerLog::setLevel(LogLevel level) {
    currentLevel = static_cast<int>(level);
}

bool ServerLog::enabled(LogLevel level) {
    return static_cast<int>(level) <= currentLevel.load(std::memory_order_relaxed);
}

void ServerLog::write(LogLevel level, const std::string& text) {
    if (!enabled(level)) {
        return;
    }
    // A request's path is the client's to choose: a line break or a terminal escape in it
    // would forge lines of its own or repaint the operator's terminal.
    std::string line =
        utcTimestamp() + ' ' + LEVEL_NAMES[static_cast<int>(level)] + ' ' + oneLine(text);
    line += '\n';
    // One write per line, so lines from several workers never interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool ServerLog::parseLevel(const std::string& name, LogLevel& level) {
    for (int i = 0; i < 4; ++i) {
        if (name == LEVEL_NAMES[i]) {
            level = static_cast<LogLevel>(i);
            return true;
        }
    }
    return false;
}
