/*
 * Walks one frame's shapes in list order and stops at the first hit, so list order decides between
 * overlapping shapes.
 */
#include "roles/ZvBlendShapeFrame.h"

ZvBlendShapeFrame* ZvBlendShapeFrame::create() {
    auto* frame = new ZvBlendShapeFrame();
    frame->init();
    frame->autorelease();
    return frame;
}

int16_t ZvBlendShapeFrame::checkCollide(const lark::Vec2& point, bool mirrored) const {
    for (ZvCollideShape* shape : shapes) {
        if (shape->isPtInShape(point, mirrored)) {
            return shape->tag;
        }
    }
    return -1;
}
