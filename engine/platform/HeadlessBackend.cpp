#include "engine/platform/HeadlessBackend.h"

namespace lark {

bool HeadlessBackend::pollEvent(InputEvent& event) {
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
