// Plane geometry of the battle and the roles: angles, vectors, distances, polygons and segments.
// The float and double steps are fixed so that every machine computes the same numbers.
#pragma once

#include "engine/base/Types.h"

class MyMath {
  public:
    using Point = lark::Vec2;

    /// True when both angles are the same after folding into 0 ... 360 (0 and 360 differ).
    static bool compareAngle(short a, short b);
    /// Direction of the vector from q to p, in (-90, 270].
    static float getIncludedAngle(const Point& p, const Point& q);
    /// Direction of v in (0, 360]; (1, 0) gives 360 and (0, 0) gives 90.
    static float getOriginAngle(const Point& v);
    static float getVectorLength(const Point& v);
    /// v scaled by k, rebuilt from its length and direction.
    static Point getVectorScaleBy(const Point& v, float k);
    /// b - a.
    static Point getVectorByPoints(const Point& a, const Point& b);
    /// p rotated clockwise by deg degrees about the origin.
    static Point getPtRotateBy(const Point& p, float deg);
    /// The vector of length speed in direction angle; within a degree of an axis it is exact.
    static Point getVectorBySpeedAndAngle(float speed, float angle);
    /// A random integer from the smaller bound up to, not including, the larger one.
    static int getRandomNumber(int a, int b);
    /// Signed difference a - b on a cycle of length c (c must not be 0).
    static float getCycleNumDiff(float a, float b, float c);

    static double dP(double x);
    static double GetPtToPtLen(const Point& a, const Point& b);
    /// Foot of the perpendicular from p onto the line ab (a != b), truncated to whole numbers.
    static Point GetFootpt(const Point& p, const Point& a, const Point& b);
    /// Distance from p to the line ab (a != b); writes the foot.
    static double GetRealPtToLine(const Point& p, const Point& a, const Point& b, Point& foot);
    /// p lies on the segment ab within tol.
    static bool IsPtInLine(const Point& p, const Point& a, const Point& b, float tol);
    /// p lies inside or on the polygon of n vertices.
    static bool IsPtInPolygon(Point p, const Point* pts, short n);

    /// Sign of x with a dead band of 1e-7.
    static int dblcmp(double x);
    static double det(double a, double b, double c, double d);
    static double cross(const Point& o, const Point& a, const Point& b);
    static double dotdet(double a, double b, double c, double d);
    static double dot(const Point& o, const Point& a, const Point& b);
    /// For p on the line ab: <= 0 when p lies between a and b, ends included.
    static int betweenCmp(const Point& p, const Point& a, const Point& b);
    /// 1 proper crossing (writes out), 2 an end point lies on the other segment, 0 apart.
    static int isSegCross(const Point& p1, const Point& p2, const Point& q1, const Point& q2,
                          Point& out);
};
