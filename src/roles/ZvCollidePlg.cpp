/*
 * Tests a point against a polygon, flipping the vertices rather than the point for a mirrored
 * owner.
 */
#include "roles/ZvCollidePlg.h"

#include <algorithm>
#include <utility>

#include "battle/MyMath.h"

ZvCollidePlg* ZvCollidePlg::create() {
    auto* polygon = new ZvCollidePlg();
    polygon->init();
    polygon->autorelease();
    return polygon;
}

void ZvCollidePlg::setPoints(std::vector<lark::Vec2> pts) {
    points = std::move(pts);
    pointCount = static_cast<int16_t>(points.size());
}

bool ZvCollidePlg::isPtInShape(const lark::Vec2& point, bool mirrored) const {
    if (pointCount < 1 || points.empty()) {
        return false;
    }
    // Works on a copy, because the stored vertices must stay unmirrored for the next test.
    std::vector<lark::Vec2> tested = points;
    if (mirrored) {
        for (auto& p : tested) {
            p.x = -p.x;
        }
    }
    // Both fields are public, so the smaller count keeps the test inside the array.
    auto count = static_cast<short>(std::min<size_t>(tested.size(), pointCount));
    return MyMath::IsPtInPolygon(point, tested.data(), count);
}
