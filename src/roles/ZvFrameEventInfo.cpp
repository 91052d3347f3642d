/*
 * Hands out autoreleased events, so a caller that keeps one must retain it.
 */
#include "roles/ZvFrameEventInfo.h"

ZvFrameEventInfo* ZvFrameEventInfo::create() {
    auto* event = new ZvFrameEventInfo();
    event->init();
    event->autorelease();
    return event;
}
