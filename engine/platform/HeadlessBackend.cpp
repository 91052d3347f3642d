/*
 * Hands out queued input one event per call, oldest first, and remembers the last viewport given.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/platform/QuitSignals.h"

namespace lark {

bool HeadlessBackend::pollEvent(InputEvent& event) {
    // Checked before the queue, so a quit overtakes waiting input.
    if (QuitSignals::takeRequest()) {
        event = InputEvent{};
        event.kind = InputEvent::Kind::Quit;  // as closing the window
        return true;
    }
    if (pending_.empty()) {
        return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void HeadlessBackend::setViewport(const Rect& pixels, const Size&) {
    viewport_ = pixels;
}

}  // namespace lark
