/*
 * Does the battle's plane geometry: angles in degrees, vectors, distances, and tests of points
 * against segments and polygons. Vectors are scaled and built by way of a length and an angle,
 * which polarPoint turns back into coordinates. The segment tests rest on cross and dot products,
 * whose signs dblcmp reduces to -1, 0 or 1 with a small tolerance. No state is kept here, but the
 * random draw takes from the same lrand48 sequence as ZvGameUtils, so each shifts the other's
 * results.
 */
#include "battle/MyMath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = 3.1415925f;
// The float nearest to 180 / pi, widened: degrees come out the same as on the float devices.
constexpr double kDegPerRad = 57.295783996582031;

// Brings 400 to 40 and -30 to 330; values from 0 to 360 stay as they are.
short foldAngle(short x) {
    if (x > 360) {
        return static_cast<short>(x % 360);
    }
    if (x < 0) {
        return static_cast<short>(x % 360 + 360);
    }
    return x;
}

float atanDegrees(float ratio) {
    return static_cast<float>(std::atan(static_cast<double>(ratio)) * kDegPerRad);
}

float degToRad(float degrees) {
    return degrees * kPi / 180.0f;
}

MyMath::Point polarPoint(float length, float radians) {
    double t = radians;
    return {static_cast<float>(length * std::cos(t)), static_cast<float>(length * std::sin(t))};
}

// Takes off the whole cycles, then lifts a negative rest by one: on a cycle of 360, 750 gives 30
// and -30 gives 330. c must not be zero.
float foldOnCycle(float v, float c) {
    float folded = v - static_cast<float>(static_cast<int>(v / c)) * c;
    return folded < 0.0f ? folded + c : folded;
}

bool yStrictlyBetween(float y, float c, float e) {
    return (c < y && y < e) || (e < y && y < c);
}

}  // namespace

bool MyMath::compareAngle(short a, short b) {
    return foldAngle(a) == foldAngle(b);
}

// Gives the direction from q to p, from -90 to 270 degrees: q (0,0) and p (1,-1) give -45. The
// equal-x case is split off to avoid a division by zero, and equal points give 90.
float MyMath::getIncludedAngle(const Point& p, const Point& q) {
    if (q.x == p.x) {
        return q.y <= p.y ? 90.0f : 270.0f;
    }
    float r = atanDegrees((q.y - p.y) / (q.x - p.x));
    return q.x > p.x ? r + 180.0f : r;
}

// Unlike getIncludedAngle, this lifts the fourth quadrant by a full turn: (1,-1) gives 315, and
// the positive x axis gives 360, not 0. The zero vector gives 90.
float MyMath::getOriginAngle(const Point& v) {
    if (v.x == 0.0f) {
        return v.y < 0.0f ? 270.0f : 90.0f;
    }
    float r = atanDegrees(v.y / v.x);
    if (v.x < 0.0f) {
        return r + 180.0f;
    }
    return v.y <= 0.0f ? r + 360.0f : r;
}

float MyMath::getVectorLength(const Point& v) {
    float squares = v.x * v.x + v.y * v.y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

MyMath::Point MyMath::getVectorScaleBy(const Point& v, float k) {
    float length = getVectorLength(v) * k;
    return polarPoint(length, degToRad(getOriginAngle(v)));
}

MyMath::Point MyMath::getVectorByPoints(const Point& a, const Point& b) {
    return {b.x - a.x, b.y - a.y};
}

// Rotates about the origin, clockwise where y points up, because the angle is negated: (1,0) by 90
// comes out at about (0,-1).
MyMath::Point MyMath::getPtRotateBy(const Point& p, float deg) {
    float t = (-deg / 180.0f) * kPi;
    float c = static_cast<float>(std::cos(static_cast<double>(t)));
    float s = static_cast<float>(std::sin(static_cast<double>(t)));
    return {c * p.x - s * p.y, c * p.y + s * p.x};
}

MyMath::Point MyMath::getVectorBySpeedAndAngle(float speed, float angle) {
    float turns = static_cast<float>(static_cast<int>(angle / 360.0f));
    float a = angle > 0.0f ? angle - 360.0f * turns : 360.0f + (angle - 360.0f * turns);
    // The casts truncate, so an angle less than one degree from an axis snaps to it: 89.5 gives
    // exactly (0, speed).
    if (static_cast<int>(a) == 0) {
        return {speed, 0.0f};
    }
    if (static_cast<int>(a - 90.0f) == 0) {
        return {0.0f, speed};
    }
    if (static_cast<int>(a - 180.0f) == 0) {
        return {-speed, 0.0f};
    }
    if (static_cast<int>(a - 270.0f) == 0) {
        return {0.0f, -speed};
    }
    if (static_cast<int>(a - 360.0f) == 0) {
        return {speed, 0.0f};
    }
    return polarPoint(speed, degToRad(a));
}

// The lower bound can be drawn and the higher cannot, in either argument order: 3 and 7 give 3 to
// 6. Equal bounds return without using up a draw.
int MyMath::getRandomNumber(int a, int b) {
    if (a == b) {
        return a;
    }
    long r = lrand48();
    return b > a ? a + static_cast<int>(r % (b - a)) : b + static_cast<int>(r % (a - b));
}

// Takes the shorter way round, with its sign: for 350 and 10 on a cycle of 360, f is 340 and g is
// -20, so -20 is returned. Lengths are compared in whole units, and f wins a tie.
float MyMath::getCycleNumDiff(float a, float b, float c) {
    float f = foldOnCycle(a, c) - foldOnCycle(b, c);
    float g = f > 0.0f ? f - c : f + c;
    return std::abs(static_cast<int>(f)) > std::abs(static_cast<int>(g)) ? g : f;
}

double MyMath::dP(double x) {
    return x * x;
}

double MyMath::GetPtToPtLen(const Point& a, const Point& b) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float squares = dx * dx + dy * dy;
    return std::sqrt(static_cast<double>(squares));
}

// Projects p onto the line through a and b and cuts the result to whole units toward zero. The two
// points must differ, or d is zero.
MyMath::Point MyMath::GetFootpt(const Point& p, const Point& a, const Point& b) {
    double px = p.x, py = p.y, ax = a.x, ay = a.y, bx = b.x, by = b.y;
    double d = dP(ax - bx) + dP(ay - by);
    double fx = (px * dP(ax - bx) + (bx * (ay - py) + ax * (py - by)) * (ay - by)) / d;
    double fy = (bx * bx * ay + py * ay * ay + (ax - bx) * px * (ay - by) + ax * ax * by -
                 2 * py * ay * by + py * by * by - ax * bx * (ay + by)) /
                d;
    return {static_cast<float>(static_cast<int>(fx)), static_cast<float>(static_cast<int>(fy))};
}

double MyMath::GetRealPtToLine(const Point& p, const Point& a, const Point& b, Point& foot) {
    // Heron's formula gives the triangle's area from its sides, and the distance is its height
    // over a-b: sides 3, 4 and 5 give s = 6, area 6 and, over the side of 3, distance 4.
    double l = GetPtToPtLen(a, b);
    double m = GetPtToPtLen(p, a);
    double n = GetPtToPtLen(p, b);
    double s = (l + m + n) * 0.5;
    // For a point on the line the product is zero in exact arithmetic but can come out a hair
    // below it; clamping keeps the distance 0 instead of NaN.
    double product = s * (s - l) * (s - m) * (s - n);
    double area = std::sqrt(product > 0.0 ? product : 0.0);
    foot = GetFootpt(p, a, b);
    return 2 * area / l;
}

bool MyMath::IsPtInLine(const Point& p, const Point& a, const Point& b, float tol) {
    Point foot;
    double h = GetRealPtToLine(p, a, b, foot);
    // A foot beyond an end adds twice its overshoot to the sum, so up to tol past either end is
    // accepted: with tol 2, an overshoot of 3 adds 6 against the 4 allowed.
    if (GetPtToPtLen(foot, a) + GetPtToPtLen(foot, b) > GetPtToPtLen(a, b) + 2 * tol) {
        return false;
    }
    return tol >= h;
}

bool MyMath::IsPtInPolygon(Point p, const Point* pts, short n) {
    for (short i = 0; i < n; ++i) {
        if (pts[i] == p) {
            return true;
        }
    }
    // A ray through a vertex is decided by nudging the point one unit vertically. Vertices one
    // unit apart can nudge it back and forth for ever: past a bounded number of nudges they
    // shrink to half a unit, and past twice that the vertex rule is dropped altogether.
    const int wholeNudges = 2 * n + 2;
    const int maxNudges = 2 * wholeNudges;
    int nudges = 0;
    bool restart = true;
    bool result = false;
    while (restart) {
        restart = false;
        result = false;
        short j = static_cast<short>(n - 1);
        for (short i = 0; i < n; ++i) {
            float c = pts[i].y;
            float e = pts[j].y;
            // Counts the edges crossed by a ray toward greater x; each crossing flips the result,
            // so an odd number means inside. A crossing exactly at p means that p lies on the
            // edge.
            if (yStrictlyBetween(p.y, c, e)) {
                if (p.x <= pts[i].x || p.x <= pts[j].x) {
                    float x = (p.y - c) * (pts[j].x - pts[i].x) / (e - c) + pts[i].x;
                    if (static_cast<double>(x) > static_cast<double>(p.x)) {
                        result = !result;
                    } else if (static_cast<double>(x) == static_cast<double>(p.x)) {
                        return true;
                    }
                }
            } else if (p.y == c && p.x < pts[i].x && nudges < maxNudges) {
                float step = nudges < wholeNudges ? 1.0f : 0.5f;
                // Moves p toward the height of the edge's other end. The count so far belongs to
                // the old height, so the scan starts again from the first edge.
                p.y += c > e ? -step : step;
                ++nudges;
                restart = true;
                break;
            }
            j = i;
        }
    }
    return result;
}

int MyMath::dblcmp(double x) {
    if (std::fabs(x) < 1e-7) {
        return 0;
    }
    return x > 0 ? 1 : -1;
}

double MyMath::det(double a, double b, double c, double d) {
    return a * d - c * b;
}

// Positive when b lies left of the direction from o to a, with y pointing up, and zero when the
// three are in line.
double MyMath::cross(const Point& o, const Point& a, const Point& b) {
    return det(a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y);
}

double MyMath::dotdet(double a, double b, double c, double d) {
    return a * c + b * d;
}

double MyMath::dot(const Point& o, const Point& a, const Point& b) {
    return dotdet(a.x - o.x, a.y - o.y, b.x - o.x, b.y - o.y);
}

// For p on the line through a and b, this is -1 between them, 0 at an end and 1 outside.
int MyMath::betweenCmp(const Point& p, const Point& a, const Point& b) {
    return dblcmp(dot(p, a, b));
}

// Returns 1 for a true crossing, 2 when the segments touch or overlap, and 0 otherwise. The out
// point is written only for 1.
int MyMath::isSegCross(const Point& p1, const Point& p2, const Point& q1, const Point& q2,
                       Point& out) {
    double c1 = cross(p1, p2, q1);
    double c2 = cross(p1, p2, q2);
    double c3 = cross(q1, q2, p1);
    double c4 = cross(q1, q2, p2);
    int d1 = dblcmp(c1), d2 = dblcmp(c2), d3 = dblcmp(c3), d4 = dblcmp(c4);
    if (d1 * d2 == -1 && d3 * d4 == -1) {
        // c1 and c2 have opposite signs here, so the divisor is not zero. They weigh q1 and q2 by
        // their distance from the first segment's line: with p from (0,0) to (4,0) and q from
        // (1,-1) to (1,3), c1 = -4 and c2 = 12 give (1,0).
        out = {static_cast<float>((q1.x * c2 - q2.x * c1) / (c2 - c1)),
               static_cast<float>((q1.y * c2 - q2.y * c1) / (c2 - c1))};
        return 1;
    }
    if ((d1 == 0 && betweenCmp(q1, p1, p2) <= 0) || (d2 == 0 && betweenCmp(q2, p1, p2) <= 0) ||
        (d3 == 0 && betweenCmp(p1, q1, q2) <= 0) || (d4 == 0 && betweenCmp(p2, q1, q2) <= 0)) {
        return 2;
    }
    return 0;
}
