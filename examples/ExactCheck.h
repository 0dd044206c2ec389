// The examples' referee: orientation and in-circle signs computed in GMP's
// rational arithmetic, independent of the library, to check each result.
#ifndef QORCLD_EXAMPLES_EXACT_CHECK_H
#define QORCLD_EXAMPLES_EXACT_CHECK_H

#include <gmpxx.h>

struct Point {
    double x, y;
};

// The sign of (ax - cx)(by - cy) - (ay - cy)(bx - cx), from the exact values
// of the coordinates.
inline int ExactOrient2D(const Point& a, const Point& b, const Point& c)
{
    const mpq_class acx = mpq_class(a.x) - c.x, acy = mpq_class(a.y) - c.y;
    const mpq_class bcx = mpq_class(b.x) - c.x, bcy = mpq_class(b.y) - c.y;
    return sgn(acx * bcy - acy * bcx);
}

// Positive when d lies inside the circle through counterclockwise a, b, c.
inline int ExactInCircle(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const mpq_class adx = mpq_class(a.x) - d.x, ady = mpq_class(a.y) - d.y;
    const mpq_class bdx = mpq_class(b.x) - d.x, bdy = mpq_class(b.y) - d.y;
    const mpq_class cdx = mpq_class(c.x) - d.x, cdy = mpq_class(c.y) - d.y;
    const mpq_class alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy,
                    clift = cdx * cdx + cdy * cdy;
    return sgn(alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy)
               + clift * (adx * bdy - bdx * ady));
}

#endif
