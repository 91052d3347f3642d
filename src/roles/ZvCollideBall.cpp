/*
 * Tests a point against a circle by its distance from the centre, negating the centre's x for a
 * mirrored owner.
 */
#include "roles/ZvCollideBall.h"

#include "battle/MyMath.h"

ZvCollideBall* ZvCollideBall::create() {
    auto* ball = new ZvCollideBall();
    ball->init();
    ball->autorelease();
    return ball;
}

bool ZvCollideBall::isPtInShape(const lark::Vec2& point, bool mirrored) const {
    lark::Vec2 c = mirrored ? lark::Vec2(-center.x, center.y) : center;
    return MyMath::GetPtToPtLen(point, c) <= radius;
}
