/*
 * The base shape contains no point; derived shapes override this test.
 */
#include "roles/ZvCollideShape.h"

bool ZvCollideShape::isPtInShape(const lark::Vec2& /*point*/, bool /*mirrored*/) const {
    return false;
}
