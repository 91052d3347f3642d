/*
 * Pins down the numbers that the geometry and angle helpers give, including their odd corners:
 * snapped directions, the two ends of the full circle, points on edges and vertices, and segments
 * that merely touch. The tests call static functions with literal input and share no state. Some
 * compare exactly, because the battle's results depend on these values being the same on different
 * machines; others allow a small tolerance where rounding is expected. A change in a helper that
 * looks harmless, such as returning 0 for 360, shows up here.
 */
#include "battle/MyMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using P = MyMath::Point;

// One row of the table below: the result is computed while the table is built, and the name tells
// which row failed.
struct PointCase {
    std::string name;
    P got;
    P expected;
};

// Exact expectations: these are the numbers every machine must agree on.
TEST(MyMathTest, EdgeTableOfDirectionsAndVectors) {
    // The expected value is built step by step in a fixed precision: the angle in float, the
    // cosine and the product in double, then narrowed to float. The comparison below is exact, so
    // another order of rounding could miss by the last bit.
    const float cos45 =
        static_cast<float>(10 * std::cos(static_cast<double>(45.0f * 3.1415925f / 180.0f)));
    const float sin45 =
        static_cast<float>(10 * std::sin(static_cast<double>(45.0f * 3.1415925f / 180.0f)));
    std::vector<PointCase> cases = {
        {"speed 10 at 90.7 snaps to the y axis",
         MyMath::getVectorBySpeedAndAngle(10, 90.7f),
         {0, 10}},
        {"speed 10 at 89.5 snaps too", MyMath::getVectorBySpeedAndAngle(10, 89.5f), {0, 10}},
        {"speed 10 at 0", MyMath::getVectorBySpeedAndAngle(10, 0), {10, 0}},
        {"speed 10 at -90 is 270", MyMath::getVectorBySpeedAndAngle(10, -90), {0, -10}},
        {"speed 10 at 540 is 180", MyMath::getVectorBySpeedAndAngle(10, 540), {-10, 0}},
        {"speed 10 at 359.5 snaps to 360", MyMath::getVectorBySpeedAndAngle(10, 359.5f), {10, 0}},
        {"speed 10 at 45", MyMath::getVectorBySpeedAndAngle(10, 45), {cos45, sin45}},
        {"speed 10 at -315 is 45", MyMath::getVectorBySpeedAndAngle(10, -315), {cos45, sin45}},
        {"scale of zero vector", MyMath::getVectorScaleBy({0, 0}, 3), {0, 0}},
        {"vector by points", MyMath::getVectorByPoints({1, 2}, {4, -2}), {3, -4}},
        {"foot on the x axis", MyMath::GetFootpt({1, 3}, {0, 0}, {4, 0}), {1, 0}},
        {"foot is truncated toward zero", MyMath::GetFootpt({-1.5f, 3}, {0, 0}, {4, 0}), {-1, 0}},
        {"foot on a diagonal", MyMath::GetFootpt({0, 2}, {0, 0}, {2, 2}), {1, 1}},
    };
    // EXPECT_EQ treats -0 and 0 as equal, so the sign of a zero component is not tested here.
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.x, c.expected.x) << c.name;
        EXPECT_EQ(c.got.y, c.expected.y) << c.name;
    }
    // Checks the expectation itself against 10 times the square root of one half, because the rows
    // that use cos45 would not notice a wrong formula shared by both sides.
    EXPECT_NEAR(cos45, 7.0710678f, 1e-5f);
}

// The positive x axis is 360 and not 0, and the zero vector, which has no direction, gives 90.
// Code that compares such angles has to reckon with both.
TEST(MyMathTest, OriginAngleLiesInZeroExclusiveTo360Inclusive) {
    struct Case {
        P v;
        float angle;
    };
    for (const Case& c : std::vector<Case>{{{1, 0}, 360},
                                           {{0, 1}, 90},
                                           {{-1, 0}, 180},
                                           {{0, -1}, 270},
                                           {{1, -1}, 315},
                                           {{1, 1}, 45},
                                           {{-1, 1}, 135},
                                           {{0, 0}, 90}}) {
        EXPECT_FLOAT_EQ(MyMath::getOriginAngle(c.v), c.angle) << c.v.x << "," << c.v.y;
    }
}

// The angle is that of p minus q: for p (0, 5) and q (0, 0) it points straight up, 90. The range
// differs from getOriginAngle's: (1, -1) gives -45 here and 315 there.
TEST(MyMathTest, IncludedAngleIsTheDirectionFromQToP) {
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 5}, {0, 0}), 90);
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 0}, {0, 5}), 270);
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({5, 0}, {0, 0}), 0);  // q left of p: atan only
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({0, 0}, {5, 0}), 180);
    EXPECT_FLOAT_EQ(MyMath::getIncludedAngle({1, -1}, {0, 0}), -45);  // below the axis: negative
}

// The two ends of the range stay distinct: 720 matches 0 and -360 matches 360, yet 0 and 360 do
// not match each other.
TEST(MyMathTest, CompareAngleFoldsIntoZeroTo360) {
    EXPECT_FALSE(MyMath::compareAngle(0, 360));
    EXPECT_TRUE(MyMath::compareAngle(-90, 270));
    EXPECT_TRUE(MyMath::compareAngle(720, 0));
    EXPECT_TRUE(MyMath::compareAngle(-360, 360));
    EXPECT_TRUE(MyMath::compareAngle(450, 90));
    EXPECT_FALSE(MyMath::compareAngle(10, 20));
}

TEST(MyMathTest, RandomNumberExcludesTheLargerBoundInEitherOrder) {
    srand48(7);
    // Indexed by the drawn value itself. The ASSERTs in the loop stop the test before a value out
    // of range could index past the ten entries.
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 2000; ++i) {
        int up = MyMath::getRandomNumber(3, 7);
        int down = MyMath::getRandomNumber(7, 3);
        ASSERT_GE(up, 3);
        ASSERT_LE(up, 6);
        ASSERT_GE(down, 3);
        ASSERT_LE(down, 6);
        ++seen[up];
    }
    // With 2000 draws over four values, about 500 fall on each, so a count of zero means that the
    // value cannot be drawn.
    for (int v = 3; v <= 6; ++v) {
        EXPECT_GT(seen[v], 0) << v;
    }
    // Equal bounds leave an empty range; the bound itself is returned.
    EXPECT_EQ(MyMath::getRandomNumber(5, 5), 5);
}

// The result is the first number minus the second, brought to the shorter way round the cycle. For
// 10 and 350 the plain difference is -340, and adding one cycle of 360 gives 20.
TEST(MyMathTest, CycleDifferenceTakesTheShortWay) {
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(10, 350, 360), 20);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(350, 10, 360), -20);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(-10, 10, 360), -20);  // -10 folds to 350
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(370, 20, 360), -10);
    EXPECT_FLOAT_EQ(MyMath::getCycleNumDiff(0, 180, 360), -180);  // a tie keeps f
}

TEST(MyMathTest, LengthsAndRotation) {
    EXPECT_FLOAT_EQ(MyMath::getVectorLength({3, 4}), 5);
    EXPECT_DOUBLE_EQ(MyMath::GetPtToPtLen({1, 1}, {4, 5}), 5);
    EXPECT_DOUBLE_EQ(MyMath::dP(-3), 9);
    // The second argument is a factor, not the wanted length: (3, 4) of length 5 becomes (6, 8) of
    // length 10.
    P scaled = MyMath::getVectorScaleBy({3, 4}, 2);
    EXPECT_NEAR(scaled.x, 6, 1e-4);
    EXPECT_NEAR(scaled.y, 8, 1e-4);
    // Clockwise: (0, 1) turned by 90 degrees points along +x.
    P turned = MyMath::getPtRotateBy({0, 1}, 90);
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, 0, 1e-6);
}

TEST(MyMathTest, DistanceToLineWritesTheFoot) {
    // Starts at a point that cannot be the answer, so the check below proves that the call wrote
    // the foot.
    P foot{-9, -9};
    EXPECT_NEAR(MyMath::GetRealPtToLine({1, 3}, {0, 0}, {4, 0}, foot), 3, 1e-9);
    EXPECT_EQ(foot, P(1, 0));
}

TEST(MyMathTest, PointOnSegmentWithinTolerance) {
    // The tolerance is a distance from the segment: 0.5 is within 1, while the next point lies 2
    // away.
    EXPECT_TRUE(MyMath::IsPtInLine({2, 0.5f}, {0, 0}, {4, 0}, 1));
    EXPECT_FALSE(MyMath::IsPtInLine({2, 2}, {0, 0}, {4, 0}, 1));
    EXPECT_FALSE(MyMath::IsPtInLine({7, 0}, {0, 0}, {4, 0}, 1));  // on the line, off the segment
    // Heron's product for this exactly collinear point rounds just below zero; the point must
    // still count as on the segment rather than turning the distance into NaN.
    EXPECT_TRUE(MyMath::IsPtInLine({3, 3}, {0, 0}, {5, 5}, 0.5f));
    P foot;
    // An exact comparison also rules out NaN, which equals nothing.
    EXPECT_EQ(MyMath::GetRealPtToLine({3, 3}, {0, 0}, {5, 5}, foot), 0.0);
}

TEST(MyMathTest, PointInPolygon) {
    // The corners run in order round the shape, and the last is joined to the first without being
    // repeated.
    const P square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        P p;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{{1, 1}, true},
                                           {{2, 1}, true},  // on an edge
                                           {{0, 0}, true},  // a vertex
                                           {{3, 1}, false},
                                           {{-1, 1}, false},
                                           {{1, 3}, false}}) {
        EXPECT_EQ(MyMath::IsPtInPolygon(c.p, square, 4), c.inside) << c.p.x << "," << c.p.y;
    }
    // The ray from (0, 5) passes through the tip (5, 5) of this diamond; the point moves one
    // unit down and is decided there: outside on the left.
    const P diamond[] = {{5, 0}, {10, 5}, {5, 10}, {5, 5}, {0, 5}};
    // One unit down, at height 4, the outline is crossed at x = 1 and x = 9. Both lie to the right
    // of -3, an even number, so the point is outside.
    EXPECT_FALSE(MyMath::IsPtInPolygon({-3, 5}, diamond, 5));
    const P kite[] = {{0, 0}, {10, 5}, {0, 10}, {4, 5}};
    // At height 4 the kite reaches from x = 3.2 to x = 8. The point at 6 is between them and
    // inside; the one at 2 has both crossings on its right and is outside.
    EXPECT_TRUE(MyMath::IsPtInPolygon({6, 5}, kite, 4));
    EXPECT_FALSE(MyMath::IsPtInPolygon({2, 5}, kite, 4));  // nudged off the notch vertex
}

TEST(MyMathTest, VerticesOneUnitApartDoNotNudgeForever) {
    // Vertex 0 nudges the point down onto vertex 2's height, which nudges it back up; the
    // point lies outside this thin shape and must be reported so, not loop.
    const P zigzag[] = {{10, 5}, {20, 10}, {10, 4}, {0, 0}};
    // At height 5 the shape spans x = 10 to about 11.67, so 0 is outside and 11, in the next
    // check, is inside.
    EXPECT_FALSE(MyMath::IsPtInPolygon({0, 5}, zigzag, 4));
    EXPECT_TRUE(MyMath::IsPtInPolygon({11, 5}, zigzag, 4));
}

// The result is 1 for a true crossing, 2 when the segments touch or overlap, and 0 when they do
// not meet. The crossing point is written for a true crossing; a caller must not read it after a
// touch.
TEST(MyMathTest, SegmentCrossing) {
    P out{-1, -1};
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
    EXPECT_EQ(out, P(1, 1));
    // Put back to a value no crossing here gives, so that the check after the next call can tell
    // whether it was written.
    out = {-1, -1};
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 0}, {1, 0}, {1, 5}, out), 2);
    EXPECT_EQ(out, P(-1, -1));  // touching does not write the point
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 0}, {0, 1}, {2, 1}, out), 0);
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 0}, {3, 0}, {5, 0}, out), 0);  // collinear, apart
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 0}, {1, 0}, {5, 0}, out), 2);  // overlapping
    EXPECT_EQ(MyMath::isSegCross({0, 0}, {2, 0}, {1, 1}, {1, 5}, out), 0);  // would cross beyond
}

TEST(MyMathTest, SignsAndProducts) {
    // Values this close to zero count as zero, so the threshold lies between 5e-8 and 2e-7.
    EXPECT_EQ(MyMath::dblcmp(5e-8), 0);
    EXPECT_EQ(MyMath::dblcmp(-5e-8), 0);
    EXPECT_EQ(MyMath::dblcmp(2e-7), 1);
    EXPECT_EQ(MyMath::dblcmp(-2e-7), -1);
    // The arguments are two vectors, x and y of the first and then of the second: 1 * 4 - 3 * 2 =
    // -2 for the determinant and 3 + 8 = 11 for the dot product.
    EXPECT_DOUBLE_EQ(MyMath::det(1, 2, 3, 4), 1 * 4 - 3 * 2);
    EXPECT_DOUBLE_EQ(MyMath::dotdet(1, 2, 3, 4), 1 * 3 + 2 * 4);
    // The sign tells where the first point lies: -1 strictly between the other two, 0 on an end
    // point, 1 beyond them.
    EXPECT_EQ(MyMath::betweenCmp({1, 0}, {0, 0}, {2, 0}), -1);
    EXPECT_EQ(MyMath::betweenCmp({0, 0}, {0, 0}, {2, 0}), 0);
    EXPECT_EQ(MyMath::betweenCmp({3, 0}, {0, 0}, {2, 0}), 1);
}

}  // namespace
