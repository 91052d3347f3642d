#include "engine/platform/ThreadScheduling.h"

// Desktop Linux only: Android filters the system calls an app may make (one outside its list
// ends the app).
#if defined(__linux__) && !defined(__ANDROID__)
#define LARK_SHORT_SLICES 1
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace lark {

#if defined(LARK_SHORT_SLICES) && defined(SYS_sched_setattr)
namespace {
// The kernel's struct sched_attr (include/uapi/linux/sched/types.h); C libraries do not all
// declare it, nor a wrapper for the call.
struct SchedAttributes {
    uint32_t size = sizeof(SchedAttributes);
    uint32_t policy = SCHED_OTHER;
    uint64_t flags = 0;
    int32_t nice = 0;
    uint32_t priority = 0;
    uint64_t runtimeNs = 0;  ///< for the ordinary policy, the slice asked for
    uint64_t deadlineNs = 0;
    uint64_t periodNs = 0;
};
}  // namespace

bool ThreadScheduling::requestShortSlices(std::chrono::microseconds slice) {
    // A thread someone put in another class (batch, idle, real-time) stays there.
    if (sched_getscheduler(0) != SCHED_OTHER) {
        return false;
    }
    SchedAttributes attributes;
    // The request keeps the thread's niceness: only its slice changes.
    attributes.nice = int32_t(getpriority(PRIO_PROCESS, 0));
    attributes.runtimeNs = uint64_t(std::chrono::nanoseconds(slice).count());
    // Kernels before custom slices accept the call and ignore the slice.
    return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}
#else
bool ThreadScheduling::requestShortSlices(std::chrono::microseconds) {
    return false;
}
#endif

}  // namespace lark
