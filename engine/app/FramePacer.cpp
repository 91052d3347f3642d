#include "engine/app/FramePacer.h"

#include <thread>

namespace lark {

FramePacer::Clock::time_point FramePacer::nextDue(Clock::time_point previous,
                                                  Clock::duration interval, Clock::time_point now) {
    const Clock::time_point due = previous + interval;
    return now - due > interval / 2 ? now : due;
}

FramePacer::Wait FramePacer::waitForNextFrame(Clock::duration interval) {
    const Clock::time_point ready = Clock::now();
    due_ = nextDue(due_, interval, ready);
    // One plain sleep: finishing it with a spin or with yields wakes no sooner on a busy
    // machine (the spinning thread loses its core all the same), and costs a core's time.
    std::this_thread::sleep_until(due_);
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    return Wait{ms(due_ - ready), ms(Clock::now() - due_)};
}

void FramePacer::restart() {
    due_ = Clock::now();
}

}  // namespace lark
