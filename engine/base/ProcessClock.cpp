#include "engine/base/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lark {

namespace {
// The kernel's start time of the process, in clock ticks since boot (the 22nd field of
// /proc/self/stat, counted after the command name, which may hold spaces).
double startSecondsSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) {
        return -1;
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double nowSecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

double ProcessClock::millisecondsSinceStart() {
    static const double start = startSecondsSinceBoot();
    return start < 0 ? 0 : (nowSecondsSinceBoot() - start) * 1000.0;
}

}  // namespace lark
